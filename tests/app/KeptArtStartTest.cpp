#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/art/KeptArt.h"
#include "platform/render/PixelImage.h"
#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace {

using engine::render::PixelImage;

const std::string kKeptName(engine::art::KeptArt::kFileName);

// The title's first frame and the consent question over the splash, shot
// from a fresh start in `data`.
std::vector<PixelImage> PlayTheStart(const std::filesystem::path& data, const std::filesystem::path& shots) {
  std::filesystem::create_directories(shots);
  const std::string script = "frames 1\nshot " + (shots / "first.png").string() + "\nrun 4\nshot " +
                             (shots / "consent.png").string() + "\nquit\n";
  const GameRun run = RunGame({"--headless", "--data-dir", data.string(), "--seed", "11", "--clock",
                               "2026-03-02 10:00:00", "--script", "-"},
                              script);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
  std::vector<PixelImage> pictures(2);
  EXPECT_TRUE(PixelImage::LoadPng((shots / "first.png").string(), pictures[0]));
  EXPECT_TRUE(PixelImage::LoadPng((shots / "consent.png").string(), pictures[1]));
  return pictures;
}

// A first start draws the art and keeps it in the data folder; a later start
// shows the very same pixels from the kept file, and a damaged file is drawn
// again and replaced.
TEST(KeptArtStart, ALaterStartShowsTheKeptArtAndADamagedFileIsDrawnAgain) {
  TempFolder first, later, damaged, shots;
  const std::vector<PixelImage> drawn = PlayTheStart(first.Path(), shots / "first");
  const auto kept = engine::ReadFile(first / kKeptName);
  ASSERT_TRUE(kept) << "the first start keeps what it drew";
  ASSERT_GT(kept->size(), 1000000u);

  std::filesystem::copy_file(first / kKeptName, later / kKeptName);
  const std::vector<PixelImage> fromKept = PlayTheStart(later.Path(), shots / "later");
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    ASSERT_FALSE(drawn[i].empty());
    EXPECT_EQ(fromKept[i].pixels(), drawn[i].pixels()) << "picture " << i;
  }

  {
    std::ofstream cut(damaged / kKeptName, std::ios::binary);
    cut << kept->substr(0, kept->size() / 2);
  }
  const std::vector<PixelImage> redrawn = PlayTheStart(damaged.Path(), shots / "damaged");
  for (std::size_t i = 0; i < drawn.size(); ++i)
    EXPECT_EQ(redrawn[i].pixels(), drawn[i].pixels()) << "picture " << i;
  EXPECT_EQ(engine::ReadFile(damaged / kKeptName), kept) << "the damaged file is written anew";
}

}  // namespace
