/*
 * Checks the art that is drawn by code: item ids are parsed into keys, and sprites asked of the
 * item, interface and decoration atlases must be real drawings, not placeholders. Tests that go
 * through the atlases call EnsureDrawnArt before Sprites::Get. Pixels then copies a sprite's
 * rectangle out of its atlas page, so two looks can be compared wherever they lie on it.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/art/DrawnArt.h"
#include "platform/art/ItemIcons.h"
#include "platform/render/Sprite.h"

using namespace engine;

namespace {

std::vector<std::uint32_t> Pixels(const render::Sprite& s) {
  // Sprites share a page, so the loops stay inside this sprite's rectangle. The result lists
  // colours row by row and carries no width or height.
  const render::PixelImage& page = render::Sprites::AtlasById(s.atlas)->page();
  std::vector<std::uint32_t> out;
  for (int y = s.rect.y; y < s.rect.y + s.rect.height; ++y) {
    for (int x = s.rect.x; x < s.rect.x + s.rect.width; ++x) out.push_back(page.At(x, y));
  }
  return out;
}

TEST(DrawnArt, ItemIdsParseAsChainKindAndLevel) {
  struct Case {
    const char* id;
    bool ok;
    int chain, type, level;
  };
  // An id is three numbers joined by single underscores. A missing or empty part, a letter or a
  // trailing character gives no key, and the zeros in those rows are not compared.
  const Case cases[] = {
      {"3_1_4", true, 3, 1, 4}, {"209_4_1", true, 209, 4, 1}, {"999_999_999", true, 999, 999, 999},
      {"3_1", false, 0, 0, 0},  {"a_1_1", false, 0, 0, 0},    {"1_1_1x", false, 0, 0, 0},
      {"", false, 0, 0, 0},     {"1__1", false, 0, 0, 0}};
  for (const Case& c : cases) {
    const auto key = art::ParseItemId(c.id);
    ASSERT_EQ(key.has_value(), c.ok) << c.id;
    if (!key) continue;
    EXPECT_EQ(key->chain, c.chain);
    EXPECT_EQ(key->itemType, c.type);
    EXPECT_EQ(key->level, c.level);
  }
}

TEST(DrawnArt, EveryItemOfTheTableHasItsOwnIcon) {
  art::EnsureDrawnArt();
  const std::vector<std::string> ids = art::KnownItemIds();
  ASSERT_FALSE(ids.empty()) << "the item table is readable";
  std::set<std::vector<std::uint32_t>> seen;
  for (const std::string& id : ids) {
    const render::Sprite s = render::Sprites::Get(art::kItemAtlas, "icon_" + id);
    ASSERT_FALSE(s.placeholder) << id;
    // The set keeps the pixels of each icon so far, so `second` is false when this one matches any
    // earlier icon, not just the previous one.
    EXPECT_TRUE(seen.insert(Pixels(s)).second) << id << " looks like another item";
  }
  for (const char* currency : {"icon_gold", "icon_Gem", "icon_Energy", "icon_Exp"}) {
    EXPECT_FALSE(render::Sprites::Get(art::kItemAtlas, currency).placeholder) << currency;
  }
  for (const std::string& name : art::InterfaceSpriteNames()) {
    EXPECT_FALSE(render::Sprites::Get(art::kInterfaceAtlas, name).placeholder) << name;
  }
}

TEST(DrawnArt, ChainsDifferInColourAndLevelsInSize) {
  // Opaque pixel count grows with the level; mean hue differs between chains.
  auto opaque = [](const render::PixelImage& img) {
    int n = 0;
    // The top byte is alpha, and each pixel above 128 adds one, so faint edge pixels do not count
    // towards the size.
    for (std::uint32_t p : img.pixels()) n += (p >> 24) > 128;
    return n;
  };
  EXPECT_LT(opaque(art::DrawItemIcon({5, 1, 1})), opaque(art::DrawItemIcon({5, 1, 6})));
  EXPECT_NE(art::DrawItemIcon({5, 1, 3}).pixels(), art::DrawItemIcon({17, 1, 3}).pixels());
  const render::PixelImage icon = art::DrawItemIcon({3, 1, 4}, 64);
  EXPECT_EQ(icon.width(), 64);
  EXPECT_EQ(icon.height(), 64);
}

TEST(DrawnArt, DecorationLooksAreDrawnOnFirstUse) {
  art::EnsureDrawnArt();
  EXPECT_FALSE(render::Sprites::Get(art::kDecorationAtlas, "furniture_1_100_2").placeholder);
  EXPECT_FALSE(render::Sprites::Get(art::kDecorationAtlas, "character_host").placeholder);
  // The names differ only in their last number, so equal pixels would mean that it has no effect
  // on the drawing.
  EXPECT_NE(Pixels(render::Sprites::Get(art::kDecorationAtlas, "furniture_1_100_1")),
            Pixels(render::Sprites::Get(art::kDecorationAtlas, "furniture_1_100_2")))
      << "each skin has its own colour";
}

}  // namespace
