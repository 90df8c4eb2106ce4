#pragma once

// Internal to the backends: draws a render list with an SDL renderer.
#include <SDL.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Math.h"
#include "platform/render/PixelImage.h"
#include "platform/render/RenderList.h"

namespace engine::render::detail {

class SdlDraw {
 public:
  explicit SdlDraw(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SdlDraw();
  SdlDraw(const SdlDraw&) = delete;
  SdlDraw& operator=(const SdlDraw&) = delete;

  // Clears to `clear` and draws the list; `height` is the output height in
  // pixels (the list is y up, SDL is y down).
  void Draw(const RenderList& list, int width, int height, Color clear);
  // Reads what was drawn.
  bool ReadPixels(int width, int height, PixelImage& out);

 private:
  struct AtlasTextures {
    int version = -1;
    SDL_Texture* colour = nullptr;
    SDL_Texture* gray = nullptr;
  };
  struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };
  SDL_Texture* AtlasTexture(int atlas, bool gray);
  const TextTexture* Text(const TextRun& run);
  void SetClip(const DrawCommand& c, int height);

  SDL_Renderer* renderer_;
  std::map<int, AtlasTextures> atlases_;
  std::map<std::tuple<std::string, int, bool>, TextTexture> texts_;
  std::vector<SDL_Vertex> vertices_;
};

// An SDL surface of the current pixels, for PNG writing.
PixelImage FromSurface(SDL_Surface* surface);

}  // namespace engine::render::detail
