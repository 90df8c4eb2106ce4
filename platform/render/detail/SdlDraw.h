#pragma once

// Internal to the backends: draws a render list with an SDL renderer.
#include <SDL.h>

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/Math.h"
#include "platform/render/FrameDamage.h"
#include "platform/render/PixelImage.h"
#include "platform/render/RenderList.h"

namespace engine::render::detail {

class SdlDraw final : public TextMeasure {
 public:
  explicit SdlDraw(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SdlDraw() override;
  SdlDraw(const SdlDraw&) = delete;
  SdlDraw& operator=(const SdlDraw&) = delete;

  // Clears to `clear` and draws the list; `height` is the output height in
  // pixels (the list is y up, SDL is y down). With `regions`, only inside them
  // (in the list's pixels): the rest of the target keeps what it had.
  void Draw(const RenderList& list, int width, int height, Color clear,
            std::span<const ScreenRect> regions = {});
  // The pixels a region of `Draw` covers (y down) in an output `height` high.
  static SDL_Rect PixelRect(const ScreenRect& region, int height);
  Vec2 TextSize(const TextRun& run) override;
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
  void DrawPass(const RenderList& list, int height, Color clear, const SDL_Rect* region);

  SDL_Renderer* renderer_;
  std::map<int, AtlasTextures> atlases_;
  // Orders the kept keys and views of them alike, so finding a drawn text copies nothing.
  struct TextKeyLess {
    using is_transparent = void;
    using View = std::tuple<std::string_view, int, bool>;
    static View AsView(const std::tuple<std::string, int, bool>& key) {
      return {std::get<0>(key), std::get<1>(key), std::get<2>(key)};
    }
    static View AsView(const View& view) { return view; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return AsView(a) < AsView(b);
    }
  };
  std::map<std::tuple<std::string, int, bool>, TextTexture, TextKeyLess> texts_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> regionIndices_;  // a command's triangles that reach a region
};

// An SDL surface of the current pixels, for PNG writing.
PixelImage FromSurface(SDL_Surface* surface);

}  // namespace engine::render::detail
