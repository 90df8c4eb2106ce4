#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/render/PixelImage.h"
#include "support/GameProcess.h"
#include "support/TempFolder.h"
#include "support/TestOutput.h"

namespace {

using engine::render::PixelImage;

double Luma(std::uint32_t argb) {
  const engine::Color c = PixelImage::Unpack(argb);
  return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
}

// Share of the picture in the renderer's clear colour: what shows where nothing is drawn.
double Bare(const PixelImage& img) {
  int n = 0;
  for (std::uint32_t p : img.pixels()) n += (p & 0xffffffu) == 0x3b2a22u;
  return static_cast<double>(n) / img.pixels().size();
}

PixelImage Load(const std::filesystem::path& file) {
  PixelImage img;
  EXPECT_TRUE(PixelImage::LoadPng(file.string(), img)) << file;
  return img;
}

// Plays a first start and a later one, keeping the pictures of the first
// frame, the consent question over the splash, the curtain and a later splash.
TEST(StartupLooks, TheTitleShowsFromTheFirstFrameAndTheBarStaysVisible) {
  TempFolder dir;
  const std::filesystem::path out = TestOutputFolder();
  const std::string script =
      "frames 1\n"
      "shot " +
      (out / "first-scene.png").string() +
      "\n"
      "run 4\n"
      "find ConsentPopup\n"
      "shot " +
      (dir / "consent.png").string() +
      "\n"
      "tree SceneController/LoadCanvas/BarBackground\n"
      "tap ConsentPopup/Accept\n"
      "run 6\n"
      "tap UIController/AniBotRight/Content/BtnPlay\n"
      "frames 24\n"
      "shot " +
      (out / "loading-curtain.png").string() +
      "\n"
      "restart\n"
      "run 3.4\n"
      "shot " +
      (out / "splash.png").string() +
      "\n"
      "quit\n";
  const GameRun run = RunGame({"--headless", "--data-dir", (dir / "data").string(), "--seed", "3", "--clock",
                               "2026-05-01 10:00:00", "--script", "-"},
                              script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto lines = run.Lines();
  ASSERT_GE(lines.size(), 2u) << run.out;
  EXPECT_TRUE(nlohmann::json::parse(lines[0])["active"].get<bool>()) << "the consent question is up";

  // The first frame already shows the title: nothing bare, light and varied.
  const PixelImage first = Load(out / "first-scene.png");
  EXPECT_LT(Bare(first), 0.01);
  double light = 0;
  for (std::uint32_t p : first.pixels()) light += Luma(p) > 0.6;
  EXPECT_GT(light / first.pixels().size(), 0.5) << "a bright title, not a dark screen";

  // Under the consent dim the bar's track stays bright while the title behind is dimmed.
  const nlohmann::json track = nlohmann::json::parse(lines[1]);
  ASSERT_TRUE(track.contains("rect")) << lines[1];
  const auto r = track["rect"];
  const PixelImage consent = Load(dir / "consent.png");
  const int x = static_cast<int>(r[0].get<float>() + r[2].get<float>() * 0.75f);
  const int y = consent.height() - static_cast<int>(r[1].get<float>() + r[3].get<float>() / 2);
  EXPECT_GT(Luma(consent.At(x, y)), 0.7) << "the bar's track";
  EXPECT_LT(Luma(consent.At(consent.width() / 2, consent.height() / 8)), 0.45) << "the dimmed title";

  // The curtain and the later splash are drawn over the whole screen.
  EXPECT_LT(Bare(Load(out / "loading-curtain.png")), 0.01);
  const PixelImage splash = Load(out / "splash.png");
  EXPECT_LT(Bare(splash), 0.01);
  EXPECT_GT(Luma(splash.At(x, y)), 0.7) << "the bar on the splash";
}

}  // namespace
