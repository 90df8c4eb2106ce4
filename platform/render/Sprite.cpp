/*
 * Packs named images into atlas pages and resolves sprite names to regions of them. Each atlas
 * fills its page in horizontal shelves and may call a generator for names it lacks, adding the
 * result like any other image. A registry shared by the whole process holds the atlases, and
 * lookups that fail there end in a placeholder from a built-in atlas, created on first use.
 * Nothing here locks, so callers on several threads must take turns.
 */
#include "platform/render/Sprite.h"

#include <algorithm>

#include "platform/Log.h"

namespace engine::render {
namespace {

constexpr int kPadding = 2;  // keeps linear filtering from bleeding between sprites

struct Registry {
  std::vector<std::unique_ptr<SpriteAtlas>> atlases;
  std::set<std::string, std::less<>> reportedMissing;
};

Registry& TheRegistry() {
  static Registry r;
  return r;
}

constexpr const char* kBuiltinAtlas = "Builtin";

SpriteAtlas& Builtin() {
  if (SpriteAtlas* a = Sprites::Atlas(kBuiltinAtlas)) return *a;
  SpriteAtlas& a = Sprites::CreateAtlas(kBuiltinAtlas);
  a.Add("white", PixelImage(8, 8, 0xffffffff), {2, 2, 2, 2});
  // Magenta and black checks: impossible to mistake for real art.
  PixelImage check(32, 32);
  for (int y = 0; y < 32; ++y) {
    // The sum of the 8-pixel cell numbers picks the colour: pixel (8, 0) has sum 1 and is magenta,
    // (8, 8) has sum 2 and is black.
    for (int x = 0; x < 32; ++x) check.Set(x, y, ((x / 8 + y / 8) % 2) ? 0xffff00ff : 0xff000000);
  }
  a.Add("placeholder", check);
  return a;
}

}  // namespace

SpriteAtlas::SpriteAtlas(int id, std::string name, int pageWidth)
    : id_(id), name_(std::move(name)), page_(pageWidth, 0) {}

void SpriteAtlas::Add(const std::string& spriteName, const PixelImage& image, SpriteBorder border) {
  if (image.empty()) return;
  // Starts a new shelf below the tallest image of the current one when the row is full. On a page
  // 2048 wide with the cursor at 1950, an image 100 wide needs 2052 and moves down.
  if (cursorX_ + image.width() + kPadding > page_.width()) {
    cursorX_ = 0;
    cursorY_ += shelfHeight_;
    shelfHeight_ = 0;
  }
  // Half the padding goes on each side, which leaves two pixels between neighbours and one at the
  // page edge.
  const int x = cursorX_ + kPadding / 2;
  const int y = cursorY_ + kPadding / 2;
  const int needed = cursorY_ + image.height() + kPadding;
  // Growing by at least half keeps repeated additions from resizing each time: a page 400 high
  // that needs 450 becomes 600. Earlier sprites keep their positions.
  if (needed > page_.height()) page_.GrowHeight(std::max(needed, page_.height() * 3 / 2));
  // An image wider than the page is cut at its right edge, so the copy does not run into the next
  // row.
  const int w = std::min(image.width(), page_.width() - x);
  for (int row = 0; row < image.height(); ++row) {
    std::copy_n(&image.pixels()[static_cast<size_t>(row) * image.width()], w,
                &page_.pixels()[static_cast<size_t>(y + row) * page_.width() + x]);
  }
  cursorX_ += image.width() + kPadding;
  shelfHeight_ = std::max(shelfHeight_, image.height() + kPadding);
  sprites_[spriteName] = {PixelRect{x, y, w, image.height()}, border};
  // Tells SdlDraw that its uploaded textures of this page are out of date.
  ++version_;
}

bool SpriteAtlas::Has(std::string_view spriteName) const {
  return sprites_.find(spriteName) != sprites_.end();
}

Sprite SpriteAtlas::GetSprite(std::string_view spriteName) {
  auto it = sprites_.find(spriteName);
  if (it == sprites_.end() && generator_) {
    SpriteBorder border;
    // Searches again after adding instead of assuming success, because Add ignores an empty image;
    // the result is then an empty sprite.
    if (auto drawn = generator_(spriteName, border)) {
      Add(std::string(spriteName), *drawn, border);
      it = sprites_.find(spriteName);
    }
  }
  if (it == sprites_.end()) return {};
  Sprite s;
  s.atlas = id_;
  s.name = it->first;
  s.rect = it->second.first;
  s.border = it->second.second;
  return s;
}

std::vector<std::string> SpriteAtlas::SpriteNames() const {
  std::vector<std::string> names;
  for (const auto& [n, _] : sprites_) names.push_back(n);
  return names;
}

SpriteAtlas& Sprites::CreateAtlas(const std::string& name) {
  if (SpriteAtlas* existing = Atlas(name)) return *existing;
  auto& r = TheRegistry();
  // The id is the atlas's index in the vector, which AtlasById relies on. Holding atlases by
  // unique_ptr keeps references to them valid while the vector grows.
  r.atlases.push_back(std::make_unique<SpriteAtlas>(static_cast<int>(r.atlases.size()), name));
  return *r.atlases.back();
}

SpriteAtlas* Sprites::Atlas(std::string_view name) {
  for (auto& a : TheRegistry().atlases) {
    if (a->name() == name) return a.get();
  }
  return nullptr;
}

SpriteAtlas* Sprites::AtlasById(int id) {
  auto& atlases = TheRegistry().atlases;
  return id >= 0 && id < static_cast<int>(atlases.size()) ? atlases[id].get() : nullptr;
}

int Sprites::AtlasCount() { return static_cast<int>(TheRegistry().atlases.size()); }

Sprite Sprites::Get(std::string_view atlasName, std::string_view spriteName) {
  if (SpriteAtlas* a = Atlas(atlasName)) {
    if (Sprite s = a->GetSprite(spriteName)) return s;
  }
  return Placeholder(std::string(atlasName) + "/" + std::string(spriteName));
}

Sprite Sprites::Find(std::string_view spriteName) {
  // Looks for an existing sprite in all atlases before any generator runs, so an early atlas does
  // not draw a name that a later one already holds. The second pass then tries the generators in
  // order of creation.
  for (auto& a : TheRegistry().atlases) {
    if (a->Has(spriteName)) return a->GetSprite(spriteName);
  }
  for (auto& a : TheRegistry().atlases) {
    if (Sprite s = a->GetSprite(spriteName)) return s;
  }
  return Placeholder(spriteName);
}

Sprite Sprites::Placeholder(std::string_view forName) {
  auto& reported = TheRegistry().reportedMissing;
  // Remembers the names already reported, so a sprite missing in every frame logs one warning.
  if (reported.find(forName) == reported.end()) {
    reported.emplace(forName);
    Log::Warning("Sprite not found: {}", forName);
  }
  Sprite s = Builtin().GetSprite("placeholder");
  s.placeholder = true;
  return s;
}

Sprite Sprites::White() { return Builtin().GetSprite("white"); }

void Sprites::Clear() {
  TheRegistry().atlases.clear();
  TheRegistry().reportedMissing.clear();
}

}  // namespace engine::render
