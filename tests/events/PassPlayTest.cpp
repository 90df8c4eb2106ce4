// The real game, headless, over a save at the passes' unlock level: the
// restaurant introduces the merge-ticket pass, merges earn its tickets, a free
// reward is claimed once across a restart and a paid track bought through the
// test store opens at once.

#include <algorithm>

#include "events/EventPlayFixture.h"

namespace mk {
namespace {

using testing::MergePassFirstLevel;
using testing::Pref;
class PassPlayTest : public testing::EventPlayTest {};

TEST_F(PassPlayTest, MergesEarnTicketsAndAFreeRewardIsClaimedOnceAcrossARestart) {
  SaveAtUnlockLevel(20);
  std::string merges;
  for (int i = 0; i < 20; ++i) {
    const int a = 2 * i, b = 2 * i + 1;
    merges += "drag BoardScreen/Board/ItemHolders/" + std::to_string(a % 7) + "_" + std::to_string(a / 7) +
              " BoardScreen/Board/ItemHolders/" + std::to_string(b % 7) + "_" + std::to_string(b / 7) +
              "\nrun 0.5\n";
  }
  const auto shot = (TestOutputFolder() / "merge-pass-panel.png").string();
  const auto out =
      Run("run 8\nfind MergePassPanel\nfind UIController/AniLeft/Content/BtnMergePass\n"
          "tap MergePassPanel/Panel/StartLayer\nrun 1\ntap MergePassPanel/Panel/BtnClose\nrun 1\n"
          "goto Merge\nrun 4\nfind UIController/AniBotLeft/Content/BtnMergePass\n" +
          merges +
          "run 2\nprefs\n"
          "tap UIController/AniBotLeft/Content/BtnMergePass\nrun 1\nshot " +
          shot +
          "\n"
          // The list opens at the level being played: scroll back to the first.
          "drag MergePassPanel/Panel/Viewport MergePassPanel/Panel/BuyVip\nrun 0.5\n"
          "drag MergePassPanel/Panel/Viewport MergePassPanel/Panel/BuyVip\nrun 0.5\n"
          "tap MergePassPanel/Panel/Viewport/Content/Row_0/Free/BtnClaim\nrun 1\n"
          "find MergePassPanel/Panel/Viewport/Content/Row_0/Free/BtnClaim\nstate\nprefs\n"
          "restart\nrun 8\ngoto Merge\nrun 4\ntap UIController/AniBotLeft/Content/BtnMergePass\nrun 1\n"
          "drag MergePassPanel/Panel/Viewport MergePassPanel/Panel/BuyVip\nrun 0.5\n"
          "drag MergePassPanel/Panel/Viewport MergePassPanel/Panel/BuyVip\nrun 0.5\n"
          "find MergePassPanel/Panel/Viewport/Content/Row_0/Free/BtnClaim\n"
          "find MergePassPanel/Panel/Viewport/Content/Row_0/Free/Tick\nstate\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.Errors();
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 6u);
  EXPECT_TRUE(finds[0]["active"]) << "the restaurant opens the pass when it first can";
  EXPECT_TRUE(finds[1]["active"]) << "its HUD button shows";
  EXPECT_TRUE(finds[2]["active"]) << "and on the merge screen too";
  EXPECT_FALSE(finds[3]["active"]) << "a claimed reward offers no second claim";
  EXPECT_FALSE(finds[4]["active"]) << "nor after the restart";
  EXPECT_TRUE(finds[5]["active"]) << "the tick stays";

  const auto prefs = out.With("prefs");
  ASSERT_EQ(prefs.size(), 2u);
  const int tickets = Pref(prefs[0], "NewTicket_PassEvent").get<int>();
  EXPECT_GE(tickets, MergePassFirstLevel()) << "twenty merges on seed 5 reach the first level";
  EXPECT_EQ(Pref(prefs[1], "FreeItemStatus_PassEvent").get<std::string>().substr(0, 2), "2,");

  const auto states = out.With("data");
  ASSERT_EQ(states.size(), 2u);
  const auto& tutorials = states[0]["data"]["Tutorials"];
  EXPECT_EQ(std::count(tutorials.begin(), tutorials.end(), "ShowEventPass2"), 1);
  // The first level's free reward was paid once: the save after the restart keeps it.
  EXPECT_EQ(states[0]["data"]["collectibles"], states[1]["data"]["collectibles"]);
}

TEST_F(PassPlayTest, APaidTrackBoughtThroughTheStoreOpensAtOnce) {
  SaveAtUnlockLevel(1);
  const auto out =
      Run("run 8\ntap MergePassPanel/Panel/StartLayer\nrun 1\n"
          "tap MergePassPanel/Panel/BuyVip/BtnBuyVip\nrun 2\nfind MergePassPanel/Panel/BuyVip\n"
          "store buy com.marigold.kitchen.mergepass_super\nrun 2\nprefs\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.Errors();
  EXPECT_EQ(out.err.find("has no product id"), std::string::npos) << out.err;
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 1u);
  EXPECT_FALSE(finds[0]["active"]) << "the VIP buy button leaves once the track is owned";
  const auto prefs = out.With("prefs");
  ASSERT_EQ(prefs.size(), 1u);
  EXPECT_EQ(Pref(prefs[0], "IsBuyPackVip_PassEvent"), 1);
  EXPECT_EQ(Pref(prefs[0], "IsBuyPackSuper_PassEvent"), 1);
}

// A purchase the store holds over (as after a stop during the purchase) opens
// the track when it is delivered at the next start.
TEST_F(PassPlayTest, APaidTrackHeldByTheStoreOpensWhenDeliveredAtTheNextStart) {
  SaveAtUnlockLevel(1);
  const auto held =
      Run("run 8\ntap MergePassPanel/Panel/StartLayer\nrun 1\n"
          "tap MergePassPanel/Panel/BuyVip/BtnBuyVip\nrun 2\nprefs\nquit\n",
          {"--set", "store.test_policy=pending"});
  ASSERT_EQ(held.exitCode, 0) << held.Errors();
  EXPECT_NE(Pref(held.With("prefs").at(0), "IsBuyPackVip_PassEvent"), 1) << "nothing before the delivery";
  const auto later = Run("run 8\nprefs\nquit\n");
  ASSERT_EQ(later.exitCode, 0) << later.Errors();
  EXPECT_EQ(Pref(later.With("prefs").at(0), "IsBuyPackVip_PassEvent"), 1);
}

// The introduction is recorded only when the pass really showed: one level
// below its unlock level nothing opens and nothing is recorded.
TEST_F(PassPlayTest, BelowItsUnlockLevelTheMergePassIsNeitherShownNorRecorded) {
  SaveAtUnlockLevel(1, "", false, 7);
  const auto out =
      Run("run 8\nfind MergePassPanel\nfind UIController/AniLeft/Content/BtnMergePass\nstate\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.Errors();
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 2u);
  EXPECT_FALSE(finds[0]["found"]);
  EXPECT_FALSE(finds[1]["active"]);
  const auto tutorials = out.With("data").at(0)["data"]["Tutorials"];
  EXPECT_EQ(std::count(tutorials.begin(), tutorials.end(), "ShowEventPass2"), 0);
}

TEST_F(PassPlayTest, TheRestaurantStartsTheOrderPassAndFinishedOrdersEarnItsTickets) {
  // 0_15_8 is an order worth a ticket (most early orders' items are worth none).
  SaveAtUnlockLevel(1, "0_15_8", true, 15);
  const auto shot = (TestOutputFolder() / "order-pass-panel.png").string();
  const auto out =
      Run("run 8\ngoto Decoration\nrun 3\nfind TaskPassPanel\nfind UIController/AniLeft/Content/BtnTaskPass\n"
          "tap TaskPassPanel/Panel/StartLayer\nrun 1\nshot " +
          shot +
          "\n"
          "tap TaskPassPanel/Panel/BtnClose\nrun 1\ngoto Merge\nrun 4\n"
          "find UIController/AniBotLeft/Content/BtnTaskPass\n"
          "tap TaskCanvas/TaskViewport/TaskContainer/0_15_8/BtnFinish\nrun 3\nprefs\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.Errors();
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 3u);
  EXPECT_TRUE(finds[0]["active"]) << "the first show opens the pass";
  EXPECT_TRUE(finds[1]["active"]);
  EXPECT_TRUE(finds[2]["active"]) << "the merge screen's counter";
  const auto prefs = out.With("prefs");
  ASSERT_EQ(prefs.size(), 1u);
  EXPECT_EQ(Pref(prefs[0], "ep_after_open"), 1);
  EXPECT_GT(Pref(prefs[0], "ep_new_ticket").get<int>(), 0) << "the finished order paid tickets";
  EXPECT_EQ(Pref(prefs[0], "ep_time_stamp").get<std::string>().find('.'), std::string::npos)
      << "whole seconds, kept as text";
}

}  // namespace
}  // namespace mk
