/*
 * Checks the pictures the game draws for its items, counters, interface and decorations, and
 * writes contact sheets for people to judge them by eye. Some tests fetch finished sprites from
 * the atlases, which need EnsureGameArt first, while others call the drawing functions directly
 * and compare the images. Sprites are compared either pixel for pixel or by the share of pixels
 * that differ clearly. The list of known item ids drives most of the loops, and its order matters
 * where neighbours are compared or put into rows.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/art/GameArt.h"
#include "core/art/ItemIcons.h"
#include "platform/art/DrawnArt.h"
#include "platform/render/Sprite.h"
#include "support/TestOutput.h"

using namespace engine;

namespace {

// Copies the sprite's rectangle out of its atlas page, row by row, so that two sprites can be
// compared by content wherever they lie in an atlas.
std::vector<std::uint32_t> Pixels(const render::Sprite& s) {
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
  // An id is exactly three numbers joined by underscores and has to be used up completely: 1_1_1x
  // fails on the trailing letter, 1__1 on the empty middle part and 3_1 on the missing level.
  const Case cases[] = {
      {"3_1_4", true, 3, 1, 4}, {"209_4_1", true, 209, 4, 1}, {"999_999_999", true, 999, 999, 999},
      {"3_1", false, 0, 0, 0},  {"a_1_1", false, 0, 0, 0},    {"1_1_1x", false, 0, 0, 0},
      {"", false, 0, 0, 0},     {"1__1", false, 0, 0, 0}};
  for (const Case& c : cases) {
    const auto key = mk::art::ParseItemId(c.id);
    ASSERT_EQ(key.has_value(), c.ok) << c.id;
    // A rejected id has no key, so there are no numbers to compare.
    if (!key) continue;
    EXPECT_EQ(key->chain, c.chain);
    EXPECT_EQ(key->itemType, c.type);
    EXPECT_EQ(key->level, c.level);
  }
}

TEST(DrawnArt, EveryItemOfTheTableHasItsOwnIcon) {
  mk::art::EnsureGameArt();
  const std::vector<std::string> ids = mk::art::KnownItemIds();
  ASSERT_FALSE(ids.empty()) << "the item table is readable";
  std::set<std::vector<std::uint32_t>> seen;
  for (const std::string& id : ids) {
    const render::Sprite s = render::Sprites::Get(mk::art::kItemAtlas, "icon_" + id);
    ASSERT_FALSE(s.placeholder) << id;
    // The set holds whole pixel lists, so an insert that adds nothing means an identical icon came
    // earlier. A difference of one pixel is enough here; clear differences are measured by the
    // test that uses Differing.
    EXPECT_TRUE(seen.insert(Pixels(s)).second) << id << " looks like another item";
  }
  for (const char* currency : {"icon_gold", "icon_Gem", "icon_Energy", "icon_Exp"}) {
    EXPECT_FALSE(render::Sprites::Get(mk::art::kItemAtlas, currency).placeholder) << currency;
  }
  std::vector<std::string> interfaceNames = mk::art::InterfaceSpriteNames();
  for (const std::string& name : mk::art::TitleSpriteNames()) interfaceNames.push_back(name);
  for (const std::string& name : interfaceNames) {
    EXPECT_FALSE(render::Sprites::Get(mk::art::kInterfaceAtlas, name).placeholder) << name;
  }
}

// Share of pixels that differ clearly between two pictures of one size.
double Differing(const render::PixelImage& a, const render::PixelImage& b) {
  int n = 0;
  for (size_t i = 0; i < a.pixels().size(); ++i) {
    const Color x = render::PixelImage::Unpack(a.pixels()[i]), y = render::PixelImage::Unpack(b.pixels()[i]);
    // Colours are multiplied by their alpha first, so two fully transparent pixels are equal
    // whatever colour they hide. The three channel differences are added up: red 1.0 against 0.7
    // gives 0.3 and counts, a single difference of 0.2 does not.
    n += std::abs(x.r * x.a - y.r * y.a) + std::abs(x.g * x.a - y.g * y.a) + std::abs(x.b * x.a - y.b * y.a) >
         0.25f;
  }
  // The loop runs over the pixels of a and reads b at the same index, so both images need the same
  // size and at least one pixel.
  return static_cast<double>(n) / a.pixels().size();
}

TEST(DrawnArt, EachLevelIsItsOwnThingAndEachChainItsOwnKind) {
  // Without the badge: the drawing alone must change from level to level, and
  // the first items of two chains must not look alike.
  std::vector<mk::art::ItemKey> firsts;
  const std::vector<std::string> ids = mk::art::KnownItemIds();
  for (size_t i = 0; i < ids.size(); ++i) {
    const mk::art::ItemKey key = *mk::art::ParseItemId(ids[i]);
    // This comes before the check for the last id, so that a level 1 item at the very end of the
    // table is still collected. A chain with two item types at level 1 contributes two entries.
    if (key.level == 1) firsts.push_back(key);
    if (i + 1 == ids.size()) break;
    const mk::art::ItemKey next = *mk::art::ParseItemId(ids[i + 1]);
    // Only neighbours in the table are compared, so the last item of one chain is not held against
    // the first of the next.
    if (next.chain != key.chain) continue;
    // In a drawing of 64 by 64, which has 4096 pixels, more than 0.02 means at least 82 clearly
    // different pixels.
    EXPECT_GT(Differing(mk::art::DrawItemThing(key, 64), mk::art::DrawItemThing(next, 64)), 0.02)
        << ids[i] << " and " << ids[i + 1] << " look alike";
  }
  for (size_t i = 0; i < firsts.size(); ++i) {
    // Starting at i + 1 compares each pair once and never an item with itself. The limit of 0.05
    // is stricter than the one between levels, at least 205 of 4096 pixels.
    for (size_t j = i + 1; j < firsts.size(); ++j) {
      EXPECT_GT(Differing(mk::art::DrawItemThing(firsts[i], 64), mk::art::DrawItemThing(firsts[j], 64)), 0.05)
          << firsts[i].chain << " and " << firsts[j].chain << " start alike";
    }
  }
  const render::PixelImage icon = mk::art::DrawItemIcon({3, 1, 4}, 64);
  EXPECT_EQ(icon.width(), 64);
  EXPECT_EQ(icon.height(), 64);
}

TEST(DrawnArt, CountersUseTheDrawingOfTheirItems) {
  mk::art::EnsureGameArt();
  for (auto [counter, item] : {std::pair{"gold", mk::art::ItemKey{204, 4, 1}},
                               {"Gem", mk::art::ItemKey{206, 4, 1}},
                               {"Energy", mk::art::ItemKey{202, 4, 1}}}) {
    const render::PixelImage icon = *mk::art::DrawCurrencyIcon(counter, 64);
    const render::PixelImage thing = mk::art::DrawItemThing(item, 64);
    // The counterexample must not be the counter's own item: gold (204) is held against 206, while
    // Gem and Energy are held against 204.
    const render::PixelImage other = mk::art::DrawItemThing({item.chain == 204 ? 206 : 204, 4, 1}, 64);
    // The same limit is used from both sides, so a counter has to be closer to its own item than
    // to the other one.
    EXPECT_LT(Differing(icon, thing), 0.12) << counter << " looks like its item";
    EXPECT_GT(Differing(icon, other), 0.12) << counter << " does not look like another counter's item";
  }
}

TEST(DrawnArt, DecorationLooksAreDrawnOnFirstUse) {
  mk::art::EnsureGameArt();
  // The names are requested without being drawn by hand first, so a missing drawing would come
  // back as a placeholder.
  EXPECT_FALSE(render::Sprites::Get(mk::art::kDecorationAtlas, "furniture_1_100_2").placeholder);
  EXPECT_FALSE(render::Sprites::Get(mk::art::kDecorationAtlas, "character_host").placeholder);
  // The names differ only in their last number, the skin, so equal pixels would mean that the skin
  // has no effect on the drawing.
  EXPECT_NE(Pixels(render::Sprites::Get(mk::art::kDecorationAtlas, "furniture_1_100_1")),
            Pixels(render::Sprites::Get(mk::art::kDecorationAtlas, "furniture_1_100_2")))
      << "each skin has its own colour";
}

}  // namespace

namespace {

// Every item of the table, one chain a row, levels left to right: the sheet
// people look at to judge the art (written to the tests' output folder).
TEST(DrawnArt, ContactSheetsOfEveryItemAndTheFurnitureAreWritten) {
  const std::vector<std::string> ids = mk::art::KnownItemIds();
  ASSERT_FALSE(ids.empty());
  std::vector<std::vector<mk::art::ItemKey>> rows;
  for (const std::string& id : ids) {
    const auto key = mk::art::ParseItemId(id);
    ASSERT_TRUE(key) << id;
    // Only a change of chain opens a row. A change of item type passes the outer test but not the
    // inner one, so 3_2_1 after 3_1_4 stays in the same row. Rows get a key as soon as they are
    // made, so front is valid here.
    if (rows.empty() || rows.back().front().chain != key->chain ||
        rows.back().front().itemType != key->itemType) {
      // Parts and machines of one producer chain share a row.
      if (rows.empty() || rows.back().front().chain != key->chain) rows.emplace_back();
    }
    rows.back().push_back(*key);
  }
  // Pages of eight rows at the atlas' own size, so they can be looked at whole.
  constexpr int kCell = 128, kRowsPerPage = 8;
  for (size_t first = 0, page = 1; first < rows.size(); first += kRowsPerPage, ++page) {
    // The last page is only as tall as the rows left: 20 rows give pages of 8, 8 and 4.
    const int count = static_cast<int>(std::min<size_t>(kRowsPerPage, rows.size() - first));
    render::PixelImage sheet(kCell * 10, kCell * count, 0xfff6e7cfu);
    for (int r = 0; r < count; ++r) {
      const auto& row = rows[first + r];
      // The sheet is ten cells wide, so a row's items past the tenth are not drawn.
      for (size_t c = 0; c < row.size() && c < 10; ++c) {
        const render::PixelImage icon = mk::art::DrawItemIcon(row[c], kCell);
        for (int y = 0; y < kCell; ++y) {
          for (int x = 0; x < kCell; ++x) {
            sheet.Blend(static_cast<int>(c) * kCell + x, r * kCell + y,
                        render::PixelImage::Unpack(icon.At(x, y)), 1.f);
          }
        }
      }
    }
    EXPECT_TRUE(
        sheet.SavePng((TestOutputFolder() / ("item-icons-" + std::to_string(page) + ".png")).string()));
  }
  // The restaurant's furniture (every piece in its first look) and some people.
  mk::art::EnsureGameArt();
  std::vector<std::string> deco;
  for (int piece = 100; piece <= 119; ++piece) deco.push_back("furniture_1_" + std::to_string(piece) + "_1");
  for (int piece = 200; piece <= 209; ++piece) deco.push_back("furniture_2_" + std::to_string(piece) + "_1");
  for (const char* who : {"host", "customer_1", "customer_2", "customer_3", "customer_4", "customer_5"}) {
    deco.push_back(std::string("character_") + who);
  }
  // Adding 5 before dividing by 6 rounds the number of rows up. The list has 20 + 10 + 6 = 36
  // names, which makes 6 full rows; a 37th would open a seventh.
  render::PixelImage sheet(192 * 6, 192 * static_cast<int>((deco.size() + 5) / 6), 0xfff6e7cfu);
  for (size_t i = 0; i < deco.size(); ++i) {
    const render::Sprite sprite = render::Sprites::Get(mk::art::kDecorationAtlas, deco[i]);
    const render::PixelImage& page = render::Sprites::AtlasById(sprite.atlas)->page();
    for (int y = 0; y < sprite.rect.height; ++y) {
      for (int x = 0; x < sprite.rect.width; ++x) {
        // The index gives column i % 6 and row i / 6, so entry 8 lands in column 2 of row 1. The
        // sprite is copied at its own size from the cell's corner, so one larger than 192 would
        // run into the next cell.
        sheet.Blend(static_cast<int>(i % 6) * 192 + x, static_cast<int>(i / 6) * 192 + y,
                    render::PixelImage::Unpack(page.At(sprite.rect.x + x, sprite.rect.y + y)), 1.f);
      }
    }
  }
  EXPECT_TRUE(sheet.SavePng((TestOutputFolder() / "decoration.png").string()));
}

}  // namespace
