#include "platform/render/detail/SdlDraw.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Log.h"
#include "platform/render/Fonts.h"
#include "platform/render/Sprite.h"
#include "platform/render/detail/FontFiles.h"

namespace engine::render::detail {
namespace {

constexpr size_t kMaxCachedTexts = 1024;

Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

SDL_Texture* Upload(SDL_Renderer* r, const PixelImage& img) {
  SDL_Texture* t =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img.width(), img.height());
  if (!t) {
    Log::Error("Renderer: cannot create a {}x{} texture: {}", img.width(), img.height(), SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(t, nullptr, img.pixels().data(), img.width() * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

PixelImage Grayscale(const PixelImage& img) {
  PixelImage out = img;
  for (std::uint32_t& p : out.pixels()) {
    const std::uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
    const std::uint32_t y = (r * 77 + g * 150 + b * 29) >> 8;
    p = (p & 0xff000000u) | (y << 16) | (y << 8) | y;
  }
  return out;
}

}  // namespace

SdlDraw::~SdlDraw() {
  for (auto& [_, a] : atlases_) {
    if (a.colour) SDL_DestroyTexture(a.colour);
    if (a.gray) SDL_DestroyTexture(a.gray);
  }
  for (auto& [_, t] : texts_) SDL_DestroyTexture(t.texture);
}

SDL_Texture* SdlDraw::AtlasTexture(int atlas, bool gray) {
  SpriteAtlas* source = Sprites::AtlasById(atlas);
  if (!source || source->page().empty()) return nullptr;
  AtlasTextures& a = atlases_[atlas];
  if (a.version != source->version()) {
    if (a.colour) SDL_DestroyTexture(a.colour);
    if (a.gray) SDL_DestroyTexture(a.gray);
    a = AtlasTextures{source->version(), Upload(renderer_, source->page()), nullptr};
  }
  if (gray && !a.gray) a.gray = Upload(renderer_, Grayscale(source->page()));
  return gray ? a.gray : a.colour;
}

const SdlDraw::TextTexture* SdlDraw::Text(const TextRun& run) {
  const auto key = std::make_tuple(run.utf8, run.pixelSize, run.bold);
  if (auto it = texts_.find(key); it != texts_.end()) return &it->second;
  if (texts_.size() >= kMaxCachedTexts) {
    for (auto& [_, t] : texts_) SDL_DestroyTexture(t.texture);
    texts_.clear();
  }
  const bool cjk = Fonts::NeedsCjk(run.utf8) && Fonts::HasCjkFont();
  TTF_Font* face = OpenFace(run.pixelSize, run.bold, cjk);
  if (!face) return nullptr;
  SDL_Surface* surface = TTF_RenderUTF8_Blended(face, run.utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return nullptr;
  TextTexture t{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (!t.texture) return nullptr;
  SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
  return &texts_.emplace(key, t).first->second;
}

void SdlDraw::SetClip(const DrawCommand& c, int height) {
  if (!c.clipped) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const SDL_Rect r{static_cast<int>(std::floor(c.clip.x)),
                   static_cast<int>(std::floor(height - c.clip.y - c.clip.height)),
                   static_cast<int>(std::ceil(c.clip.width)), static_cast<int>(std::ceil(c.clip.height))};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlDraw::Draw(const RenderList& list, int /*width*/, int height, Color clear) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, Byte(clear.r), Byte(clear.g), Byte(clear.b), 255);
  // Fills the viewport only (a clear would paint over a window's letterbox bars).
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRect(renderer_, nullptr);
  // Untextured geometry blends by the renderer's draw mode.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  vertices_.resize(list.vertices().size());
  for (size_t i = 0; i < list.vertices().size(); ++i) {
    const Vertex& v = list.vertices()[i];
    vertices_[i].position = {v.position.x, static_cast<float>(height) - v.position.y};
    vertices_[i].color = {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)};
    vertices_[i].tex_coord = {v.uv.x, v.uv.y};
  }
  const std::vector<int>& indices = list.indices();
  for (const DrawCommand& c : list.commands()) {
    SetClip(c, height);
    if (c.kind == CommandKind::Triangles) {
      if (c.indexCount == 0) continue;
      SDL_Texture* tex = c.atlas >= 0 ? AtlasTexture(c.atlas, c.grayscale) : nullptr;
      SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()),
                         indices.data() + c.firstIndex, c.indexCount);
      continue;
    }
    const TextRun& run = list.texts()[c.text];
    const TextTexture* t = Text(run);
    if (!t) continue;
    SDL_SetTextureColorMod(t->texture, Byte(run.color.r), Byte(run.color.g), Byte(run.color.b));
    SDL_SetTextureAlphaMod(t->texture, Byte(run.color.a));
    const SDL_FRect dst{run.topLeft.x, static_cast<float>(height) - run.topLeft.y,
                        static_cast<float>(t->width), static_cast<float>(t->height)};
    SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

bool SdlDraw::ReadPixels(int width, int height, PixelImage& out) {
  out = PixelImage(width, height);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.pixels().data(), width * 4) !=
      0) {
    Log::Error("Screenshot: {}", SDL_GetError());
    return false;
  }
  // The frame is opaque whatever the blending left in the alpha channel.
  for (std::uint32_t& p : out.pixels()) p |= 0xff000000u;
  return true;
}

PixelImage FromSurface(SDL_Surface* surface) {
  PixelImage out(surface->w, surface->h);
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    std::memcpy(&out.pixels()[static_cast<size_t>(y) * surface->w],
                static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch,
                static_cast<size_t>(surface->w) * 4);
  }
  SDL_UnlockSurface(surface);
  return out;
}

}  // namespace engine::render::detail
