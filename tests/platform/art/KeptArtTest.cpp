/*
 * Checks that art::KeptArt spares a later run from drawing its sprites again, judging by how often
 * the drawer is called and by the pixels that come back. KeepTwo fills the fixture's temporary
 * file with two sprites, and most tests then open that file intact, damaged or under another key
 * and take the same names again. KeptArt is used through static calls, so its open file and the
 * content folder outlive a single test, and TearDown resets both.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/ContentFolder.h"
#include "platform/art/KeptArt.h"
#include "support/TempFolder.h"

using namespace engine;
using render::PixelImage;

namespace {

// A sprite that counts how often it was drawn.
struct CountedDrawing {
  int draws = 0;
  std::uint32_t seed = 0;
  PixelImage operator()() {
    ++draws;
    PixelImage img(37, 21);
    // The value depends on the seed and on both coordinates, so a sprite served under the wrong
    // name or with its rows shifted fails the pixel comparison.
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) img.Set(x, y, seed * 2654435761u + x * 977u + y * 131u);
    return img;
  }
};

std::vector<std::uint32_t> Expected(std::uint32_t seed) {
  CountedDrawing drawing{0, seed};
  return drawing().pixels();
}

// The lambda holds the drawing by reference, so the caller's `draws` stays 0 when Take answers
// from the file and rises by one when it has to draw.
std::optional<PixelImage> TakeCounted(std::string_view name, CountedDrawing& drawing) {
  return art::KeptArt::Take("Atlas", name, [&] { return std::optional(drawing()); });
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are on file before the
  // caller opens the path.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Draws two sprites with the file open and writes it.
std::string KeepTwo(const std::filesystem::path& file) {
  art::KeptArt::Open(file);
  CountedDrawing a{0, 1}, b{0, 2};
  TakeCounted("a", a);
  TakeCounted("b", b);
  EXPECT_TRUE(art::KeptArt::Save());
  art::KeptArt::Close();
  return ReadFile(file).value_or("");
}

struct KeptArtTest : ::testing::Test {
  TempFolder dir;
  std::filesystem::path file = dir / std::string(art::KeptArt::kFileName);
  void TearDown() override {
    art::KeptArt::Close();
    ContentFolder::SetPath({});
  }
};

TEST_F(KeptArtTest, ALaterRunCopiesTheDrawingsInsteadOfDrawingThem) {
  KeepTwo(file);
  art::KeptArt::Open(file);
  // The count covers sprites served since opening, not those the file holds: 0 here, 2 once "a"
  // and "b" are taken.
  EXPECT_EQ(art::KeptArt::KeptCount(), 0);
  CountedDrawing a{0, 1}, b{0, 2}, c{0, 3};
  const auto keptA = TakeCounted("a", a);
  const auto keptB = TakeCounted("b", b);
  ASSERT_TRUE(keptA && keptB);
  EXPECT_EQ(a.draws + b.draws, 0);
  EXPECT_EQ(keptA->pixels(), Expected(1));
  EXPECT_EQ(keptB->pixels(), Expected(2));
  EXPECT_EQ(art::KeptArt::KeptCount(), 2);

  // A sprite new to this run is drawn, and the next write keeps it beside the others.
  TakeCounted("c", c);
  EXPECT_EQ(c.draws, 1);
  ASSERT_TRUE(art::KeptArt::Save());
  art::KeptArt::Open(file);
  CountedDrawing a2{0, 1}, c2{0, 3};
  EXPECT_EQ(TakeCounted("c", c2)->pixels(), Expected(3));
  EXPECT_EQ(TakeCounted("a", a2)->pixels(), Expected(1));
  EXPECT_EQ(a2.draws + c2.draws, 0);

  // Nothing new drawn: nothing written.
  std::filesystem::remove(file);
  // The file was removed first so that a write would bring it back. Save still answers true when
  // it has nothing to write.
  ASSERT_TRUE(art::KeptArt::Save());
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(KeptArtTest, ADamagedOrForeignFileIsDrawnAgainAndWrittenAnew) {
  const std::string good = KeepTwo(file);
  // Two images of 37 by 21 pixels at 4 bytes each take 6216 bytes, so the file must exceed 6248.
  // This also rules out the empty string KeepTwo returns for an unreadable file, which the
  // indexing below could not bear.
  ASSERT_GT(good.size(), 32u + 2 * 37 * 21 * 4);
  struct Case {
    const char* what;
    std::function<std::string(std::string)> damage;
  };
  const Case cases[] = {
      {"empty", [](std::string) { return std::string(); }},
      {"cut in its header", [](std::string s) { return s.substr(0, 20); }},
      {"cut in a sprite", [](std::string s) { return s.substr(0, s.size() - 100); }},
      {"one pixel changed",
       [](std::string s) {
         // The length stays the same, so only a check of the contents can notice the flipped bit.
         s[s.size() - 7] ^= 0x40;
         return s;
       }},
      {"drawn by other art code",
       [](std::string s) {
         s[9] ^= 1;
         return s;
       }},
      {"of another format",
       [](std::string s) {
         s[5] = 9;
         return s;
       }},
      {"text", [](std::string) { return std::string("{\"not\": \"drawings\"}"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(file, c.damage(good));
    art::KeptArt::Open(file);
    CountedDrawing a{0, 1}, b{0, 2};
    const auto drawnA = TakeCounted("a", a);
    ASSERT_TRUE(drawnA);
    // Holds for damage near the end of the file too: one fault drops the whole file, not just the
    // sprite it hits.
    EXPECT_EQ(a.draws, 1);
    EXPECT_EQ(drawnA->pixels(), Expected(1));
    TakeCounted("b", b);
    ASSERT_TRUE(art::KeptArt::Save());
    art::KeptArt::Close();
    // Comparing whole files works because the same sprites under the same key give the same bytes.
    EXPECT_EQ(ReadFile(file), good) << "written anew";
  }
}

TEST_F(KeptArtTest, AnotherItemTableMakesTheDrawingsStale) {
  art::KeptArt::KeyOnContent("Item_Data.json");
  const std::uint64_t builtIn = art::KeptArt::Key();
  KeepTwo(file);
  std::filesystem::copy(ContentFolder::File("Item_Data.json"), dir / "Item_Data.json");
  ContentFolder::SetPath(dir.Path());
  EXPECT_EQ(art::KeptArt::Key(), builtIn) << "the same table, the same key";
  // A trailing newline leaves the JSON values as they were, yet the key must change: it follows
  // the bytes of the table, not their meaning.
  std::ofstream(dir / "Item_Data.json", std::ios::app) << "\n";
  EXPECT_NE(art::KeptArt::Key(), builtIn);
  art::KeptArt::Open(file);
  CountedDrawing a{0, 1};
  TakeCounted("a", a);
  EXPECT_EQ(a.draws, 1);
}

TEST_F(KeptArtTest, WithoutAFileEverySpriteIsDrawnAndNothingIsWritten) {
  CountedDrawing a{0, 1};
  TakeCounted("a", a);
  TakeCounted("a", a);
  // With no file open a repeated name is drawn again, so nothing is remembered between calls.
  EXPECT_EQ(a.draws, 2);
  EXPECT_TRUE(art::KeptArt::Save());
  EXPECT_FALSE(std::filesystem::exists(file));
  // A drawer that knows no such sprite gives nothing, and nothing is kept of it.
  art::KeptArt::Open(file);
  EXPECT_FALSE(art::KeptArt::Take("Atlas", "none", [] { return std::optional<PixelImage>(); }));
  EXPECT_EQ(art::KeptArt::DrawnCount(), 0);
}

}  // namespace
