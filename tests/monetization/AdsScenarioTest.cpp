/*
 * Plays scripted ad scenarios in the game itself and checks the JSON lines it replies with, so the
 * facade, the test network, the panels and the saved counters are exercised together. Each run
 * gets its own temporary folder, a script and one network policy. The tests pick replies by key
 * and then by position, so a command added to or taken from a script can shift the indexes checked
 * here. Exit code and reply counts are asserted before the replies are indexed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "monetization/NrbfString.h"
#include "platform/AtomicFile.h"
#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace mk {
namespace {

// The scripts lie beside the test data folder, not in it. MK_TEST_DATA_DIR must not end in a
// slash, since parent_path would then strip just the slash.
const std::filesystem::path kScenarios = std::filesystem::path(MK_TEST_DATA_DIR).parent_path() / "scenarios";

// The real game, headless, with one test-network policy.
ScriptReplies Play(const TempFolder& dir, const std::string& script, const std::string& policy) {
  GameRun run =
      RunGame({"--headless", "--data-dir", dir.Path().string(), "--clock", "2027-03-01 10:00:00", "--seed",
               "1", "--set", "ads.test_policy=" + policy, "--script", (kScenarios / script).string()});
  return ScriptReplies::Of(run);
}

TEST(AdsScenario, AnInterstitialMomentAlwaysPerformsThePlayersAction) {
  for (const char* policy : {"watch", "skip", "fail", "none"}) {
    SCOPED_TRACE(policy);
    TempFolder dir;
    const ScriptReplies run = Play(dir, "ads_interstitial_moment.txt", policy);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto moments = run.With("actionRan");
    ASSERT_EQ(moments.size(), 6u);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(moments[i]["actionRan"]) << "below the pacing limit: at once";
    const bool loaded = std::string(policy) != "none";
    // With an ad loaded, the sixth moment shows it and the DoneTask count goes back to 0. Under
    // "none" nothing is shown, the action runs at once and the count stands at 6.
    EXPECT_EQ(moments[5]["shown"], loaded);
    const auto state = run.With("last").back();
    EXPECT_EQ(state["last"]["actions"], 1)
        << "the sixth order finishes in the ad's close callback, or at once";
    EXPECT_EQ(state["interstitialCount"], loaded ? 1 : 0);
    EXPECT_EQ(state["pacing"]["DoneTask"], loaded ? 0 : 6);
    // A failed show still counts as shown and still resets the pacing, but the object the script
    // looks for last turns up only after an ad that was watched or skipped.
    const bool closedNormally = std::string(policy) == "watch" || std::string(policy) == "skip";
    EXPECT_EQ(run.With("found").back()["found"], closedNormally);
  }
}

TEST(AdsScenario, TheRemoveAdsPanelStandsOnThePanelStackAndTheBackKeyClosesIt) {
  TempFolder dir;
  const ScriptReplies run = Play(dir, "ads_remove_ads_back.txt", "watch");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto finds = run.With("found");
  ASSERT_EQ(finds.size(), 4u);
  EXPECT_TRUE(finds[0]["active"]) << "the first interstitial brings the offer";
  EXPECT_TRUE(finds[1]["active"]) << "its continue opens the panel";
  EXPECT_FALSE(finds[2]["found"]) << "the back key closes the panel on top";
  EXPECT_FALSE(finds[3]["found"]) << "the offer closed when it led on";
}

TEST(AdsScenario, AnItemRechargeVideoIsCountedOnlyWhenWatched) {
  struct Case {
    const char* policy;
    int rewards, count;
  } cases[] = {{"watch", 1, 1}, {"skip", 0, 0}, {"fail", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.policy);
    TempFolder dir;
    const ScriptReplies run = Play(dir, "ads_item_recharge.txt", c.policy);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto state = run.With("last").back();
    EXPECT_EQ(state["last"]["shown"], true);
    EXPECT_EQ(state["last"]["rewards"], c.rewards);
    EXPECT_EQ(state["last"]["closes"], 1) << "the closed action ends every show, a failed one too";
    // Two replies, one on each side of a restart: the second has to come from what the first run
    // saved.
    const auto counters = run.With("adsCount");
    ASSERT_EQ(counters.size(), 2u);
    EXPECT_EQ(counters[0]["adsCount"], c.count);
    EXPECT_EQ(counters[0]["hasCooldown"], c.count > 0);
    EXPECT_EQ(counters[1]["adsCount"], c.count) << "kept across the restart";

    std::vector<std::string> attribution;
    for (const auto& line : run.With("analytics")) {
      if (line["analytics"].contains("attribution")) attribution.push_back(line["analytics"]["attribution"]);
    }
    // Whole vectors are compared, so order and number matter: a skipped or failed show leaves just
    // the show event, a watched one the show and then the reward.
    std::vector<std::string> expected{"af_reward_show"};
    if (c.rewards) expected.push_back("af_reward_displayed");
    EXPECT_EQ(attribution, expected);
    EXPECT_TRUE(NrbfString::Unwrap(engine::ReadFile(dir / "ads_data.dat").value_or("")).has_value());
  }
}

TEST(AdsScenario, TheBannerTakesAStripBelowTheSceneAndATestAdHoldsTheTopOfThePanelStack) {
  TempFolder dir;
  const ScriptReplies run = Play(dir, "ads_screen_layers.txt", "player");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<nlohmann::json> play, strip;
  for (const auto& line : run.lines) {
    if (line.value("name", "") == "BtnPlay") play.push_back(line);
    if (line.value("name", "") == "Strip") strip.push_back(line);
  }
  ASSERT_EQ(play.size(), 2u);
  ASSERT_EQ(strip.size(), 1u);
  ASSERT_TRUE(strip[0]["active"]);
  // Rectangles in pixels from the bottom left: x, y, width, height.
  const float bannerTop = static_cast<float>(strip[0]["rect"][1]) + static_cast<float>(strip[0]["rect"][3]);
  EXPECT_GT(bannerTop, 0.f);
  // Half a pixel is left for rounding: with a banner top of 100, a button bottom at 99.5 passes
  // and one at 99.4 does not.
  EXPECT_GE(static_cast<float>(play[0]["rect"][1]), bannerTop - 0.5f)
      << "the Play button stands above the banner: " << play[0].dump() << strip[0].dump();
  EXPECT_LT(static_cast<float>(play[1]["rect"][1]), static_cast<float>(play[0]["rect"][1]))
      << "without the banner the scene takes the strip back";

  const auto popups = run.With("popups");
  ASSERT_EQ(popups.size(), 2u);
  ASSERT_FALSE(popups[0]["popups"].empty());
  EXPECT_EQ(popups[0]["popups"].back(), "TestAdOverlay") << popups[0].dump();
  // Counts over the whole stack, since an overlay left under another panel would pass a check of
  // the top alone.
  EXPECT_EQ(std::count(popups[1]["popups"].begin(), popups[1]["popups"].end(), "TestAdOverlay"), 0)
      << "Escape closed the ad: " << popups[1].dump();
  EXPECT_FALSE(run.With("found").back()["active"]);
}

}  // namespace
}  // namespace mk
