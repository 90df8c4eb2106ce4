/*
 * Draws a RenderList with an SDL renderer, keeping textures for atlas pages and rendered text
 * between frames. Draw converts the vertices once, turning the y axis over, then runs DrawPass for
 * the whole frame or once per region. DrawPass fills the background and replays the commands in
 * order, fetching textures through AtlasTexture and Text. The textures belong to the renderer, so
 * it must outlive this object. ReadPixels copies the finished frame back into a PixelImage.
 */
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
  // The pitch is the width times 4 because PixelImage stores its rows without gaps.
  SDL_UpdateTexture(t, nullptr, img.pixels().data(), img.width() * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

PixelImage Grayscale(const PixelImage& img) {
  PixelImage out = img;
  for (std::uint32_t& p : out.pixels()) {
    const std::uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
    // The weights add up to 256, so the shift by 8 keeps white at 255; pure red gives 255 * 77 >>
    // 8 = 76. Alpha is left as it was.
    const std::uint32_t y = (r * 77 + g * 150 + b * 29) >> 8;
    p = (p & 0xff000000u) | (y << 16) | (y << 8) | y;
  }
  return out;
}

// A rectangle of the list (y up) in SDL's pixels (y down), out to whole pixels.
SDL_Rect ToSdl(const ScreenRect& r, int height) {
  // The top edge in SDL's axis is the height minus the rectangle's upper edge: in a 600-pixel
  // frame, y 100 with height 50 starts at row 450.
  return {static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(height - r.y - r.height)),
          static_cast<int>(std::ceil(r.width)), static_cast<int>(std::ceil(r.height))};
}

// Edges that merely touch count as reaching. This errs towards drawing, and the clip rectangle
// cuts off whatever falls outside.
bool Reaches(const SDL_FRect& a, const SDL_Rect& r) {
  return a.x <= static_cast<float>(r.x + r.w) && a.x + a.w >= static_cast<float>(r.x) &&
         a.y <= static_cast<float>(r.y + r.h) && a.y + a.h >= static_cast<float>(r.y);
}

// Whether the triangle at `first` may cover a pixel of `r`.
bool Reaches(const std::vector<SDL_Vertex>& v, const int* first, const SDL_Rect& r) {
  // Tests the triangle's bounding box, so a slanted triangle may pass without covering the region.
  // That costs a little drawing but loses no pixels.
  SDL_FPoint lo = v[first[0]].position, hi = lo;
  for (int k = 1; k < 3; ++k) {
    const SDL_FPoint p = v[first[k]].position;
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return Reaches(SDL_FRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, r);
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
  // The atlas raises its version with each added sprite, which makes both textures stale. The
  // colour page is uploaded at once, while the gray one stays null until a gray draw asks for it.
  // The version is recorded even if the upload fails, so a failure is not retried until the atlas
  // changes again.
  if (a.version != source->version()) {
    if (a.colour) SDL_DestroyTexture(a.colour);
    if (a.gray) SDL_DestroyTexture(a.gray);
    a = AtlasTextures{source->version(), Upload(renderer_, source->page()), nullptr};
  }
  if (gray && !a.gray) a.gray = Upload(renderer_, Grayscale(source->page()));
  return gray ? a.gray : a.colour;
}

// Text is cached by string, size and weight. Colour is not part of the key, because glyphs are
// rendered white and tinted when drawn, so one texture serves all colours. The returned pointer
// must be used before the next call, which may empty the cache.
const SdlDraw::TextTexture* SdlDraw::Text(const TextRun& run) {
  // Looking up with a string_view avoids copying the string when the text is already cached.
  const auto view = std::make_tuple(std::string_view(run.utf8), run.pixelSize, run.bold);
  if (auto it = texts_.find(view); it != texts_.end()) return &it->second;
  // A full cache is dropped as a whole instead of tracking the age of entries; texts still in use
  // are rendered again when next drawn.
  if (texts_.size() >= kMaxCachedTexts) {
    for (auto& [_, t] : texts_) SDL_DestroyTexture(t.texture);
    texts_.clear();
  }
  const bool cjk = Fonts::NeedsCjk(run.utf8) && Fonts::HasCjkFont();
  TTF_Font* face = OpenFace(run.pixelSize, run.bold, cjk);
  if (!face) return nullptr;
  SDL_Surface* surface = TTF_RenderUTF8_Blended(face, run.utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return nullptr;
  // Takes the size from the surface here, before it is freed.
  TextTexture t{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (!t.texture) return nullptr;
  SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
  return &texts_.emplace(std::make_tuple(run.utf8, run.pixelSize, run.bold), t).first->second;
}

Vec2 SdlDraw::TextSize(const TextRun& run) {
  const TextTexture* t = Text(run);
  return t ? Vec2{static_cast<float>(t->width), static_cast<float>(t->height)} : Vec2{};
}

SDL_Rect SdlDraw::PixelRect(const ScreenRect& region, int height) { return ToSdl(region, height); }

void SdlDraw::Draw(const RenderList& list, int /*width*/, int height, Color clear,
                   std::span<const ScreenRect> regions) {
  vertices_.resize(list.vertices().size());
  for (size_t i = 0; i < list.vertices().size(); ++i) {
    const Vertex& v = list.vertices()[i];
    // The list has y up and SDL has y down: in a 600-pixel frame, y 580 becomes 20.
    vertices_[i].position = {v.position.x, static_cast<float>(height) - v.position.y};
    vertices_[i].color = {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)};
    vertices_[i].tex_coord = {v.uv.x, v.uv.y};
  }
  // No regions means the whole frame. When regions are given, even empty ones, this pass is
  // skipped and those without area draw nothing.
  if (regions.empty()) DrawPass(list, height, clear, nullptr);
  for (const ScreenRect& r : regions) {
    const SDL_Rect region = ToSdl(r, height);
    if (region.w > 0 && region.h > 0) DrawPass(list, height, clear, &region);
  }
  // Leaves the renderer unclipped, so the last command's clip does not limit later drawing.
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlDraw::DrawPass(const RenderList& list, int height, Color clear, const SDL_Rect* region) {
  SDL_RenderSetClipRect(renderer_, region);
  SDL_SetRenderDrawColor(renderer_, Byte(clear.r), Byte(clear.g), Byte(clear.b), 255);
  // Fills the viewport only (a clear would paint over a window's letterbox bars).
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // The clip set above applies to this fill too, so a region pass repaints the background inside
  // its region and leaves the rest of the frame alone.
  SDL_RenderFillRect(renderer_, nullptr);
  // Untextured geometry blends by the renderer's draw mode.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  const std::vector<int>& indices = list.indices();
  for (const DrawCommand& c : list.commands()) {
    // A command's own clip in whole pixels, then cut to the region, so a
    // region draws exactly the pixels the whole frame would.
    SDL_Rect clip{};
    const SDL_Rect* use = region;
    if (c.clipped) {
      clip = ToSdl(c.clip, height);
      // A clip that misses the region leaves nothing to draw. Skipping without restoring the clip
      // is fine, since each command sets its own before drawing.
      if (region && !SDL_IntersectRect(&clip, region, &clip)) continue;
      use = &clip;
    }
    SDL_RenderSetClipRect(renderer_, use);
    if (c.kind == CommandKind::Triangles) {
      if (c.indexCount == 0) continue;
      const int* first = indices.data() + c.firstIndex;
      int count = c.indexCount;
      // A merged command may span the whole screen, so a region pass picks out just the triangles
      // that can touch the region. They keep their order, which blending depends on, and still
      // index the full vertex array.
      if (region) {
        regionIndices_.clear();
        for (int i = 0; i + 2 < c.indexCount; i += 3) {
          if (Reaches(vertices_, first + i, *region))
            regionIndices_.insert(regionIndices_.end(), first + i, first + i + 3);
        }
        if (regionIndices_.empty()) continue;
        first = regionIndices_.data();
        count = static_cast<int>(regionIndices_.size());
      }
      SDL_Texture* tex = c.atlas >= 0 ? AtlasTexture(c.atlas, c.grayscale) : nullptr;
      SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()), first, count);
      continue;
    }
    const TextRun& run = list.texts()[c.text];
    const TextTexture* t = Text(run);
    if (!t) continue;
    // The texture is drawn at its own pixel size, so the text is not rescaled. Its top edge is
    // flipped in the same way as the vertices.
    const SDL_FRect dst{run.topLeft.x, static_cast<float>(height) - run.topLeft.y,
                        static_cast<float>(t->width), static_cast<float>(t->height)};
    if (region && !Reaches(dst, *region)) continue;
    // Multiplies the white glyphs by the run's colour. The texture is shared by runs of different
    // colours, so this must be set before each copy.
    SDL_SetTextureColorMod(t->texture, Byte(run.color.r), Byte(run.color.g), Byte(run.color.b));
    SDL_SetTextureAlphaMod(t->texture, Byte(run.color.a));
    SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
  }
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

// Expects 32-bit pixels already in ARGB8888 order, because each row is copied as it stands. The
// caller keeps ownership of the surface.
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
