#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/render/PixelImage.h"

namespace engine::render {

struct PixelRect {
  int x = 0;
  int y = 0;  // from the top of the atlas page
  int width = 0;
  int height = 0;
};

// Edges of a sprite that stay unscaled when it is drawn sliced (pixels).
struct SpriteBorder {
  float left = 0.f;
  float bottom = 0.f;
  float right = 0.f;
  float top = 0.f;
  bool IsZero() const { return left == 0.f && bottom == 0.f && right == 0.f && top == 0.f; }
};

// A named region of an atlas. Cheap to copy; an empty sprite draws nothing.
struct Sprite {
  int atlas = -1;
  std::string name;
  PixelRect rect;
  SpriteBorder border;
  bool placeholder = false;  // stands in for a name that no atlas has

  bool valid() const { return atlas >= 0; }
  explicit operator bool() const { return valid(); }
  Vec2 size() const { return {static_cast<float>(rect.width), static_cast<float>(rect.height)}; }
  bool operator==(const Sprite& o) const { return atlas == o.atlas && name == o.name; }
};

// One texture page of named sprites. Sprites can be added while the game
// runs (icons drawn on first use); the page grows and its version changes so
// a renderer knows to upload it again.
class SpriteAtlas {
 public:
  // Draws a sprite the atlas does not have yet, or returns nothing.
  using Generator = std::function<std::optional<PixelImage>(std::string_view name, SpriteBorder& border)>;

  SpriteAtlas(int id, std::string name, int pageWidth = 2048);

  int id() const { return id_; }
  const std::string& name() const { return name_; }
  const PixelImage& page() const { return page_; }
  int version() const { return version_; }

  void Add(const std::string& spriteName, const PixelImage& image, SpriteBorder border = {});
  bool Has(std::string_view spriteName) const;
  // The named sprite (drawn by the generator when missing); empty when unknown.
  Sprite GetSprite(std::string_view spriteName);
  std::vector<std::string> SpriteNames() const;
  void SetGenerator(Generator generator) { generator_ = std::move(generator); }

 private:
  int id_;
  std::string name_;
  PixelImage page_;
  int version_ = 0;
  int cursorX_ = 0;
  int cursorY_ = 0;
  int shelfHeight_ = 0;
  std::map<std::string, std::pair<PixelRect, SpriteBorder>, std::less<>> sprites_;
  Generator generator_;
};

// Every atlas of the run, by name.
class Sprites {
 public:
  static SpriteAtlas& CreateAtlas(const std::string& name);
  static SpriteAtlas* Atlas(std::string_view name);
  static SpriteAtlas* AtlasById(int id);
  static int AtlasCount();

  // A sprite of the named atlas. An unknown atlas or sprite yields the visible
  // placeholder and logs one line per name.
  static Sprite Get(std::string_view atlasName, std::string_view spriteName);
  // The first atlas that has (or can draw) the sprite; the placeholder otherwise.
  static Sprite Find(std::string_view spriteName);
  static Sprite Placeholder(std::string_view forName);
  // A plain white square, for solid shapes that want an atlas.
  static Sprite White();

  // Forgets every atlas (tests).
  static void Clear();
};

}  // namespace engine::render
