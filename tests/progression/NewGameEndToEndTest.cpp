// A new game played through the script driver alone, as a player would:
// merges by drag, producer taps, the orders' finish buttons, the level-up in
// the restaurant, then a restart that finds level 2 with its orders.

#include <gtest/gtest.h>

#include <map>

#include "support/InteractiveGame.h"
#include "support/OrderPlayer.h"
#include "support/TempFolder.h"

namespace mk {
namespace {

using nlohmann::json;

TEST(NewGameEndToEndTest, ANewGameIsPlayedToLevelTwoAndResumesThereAfterARestart) {
  TempFolder dir;
  const std::vector<std::string> args = {
      "--headless",          "--data-dir", dir.Path().string(),    "--seed",   "11", "--clock",
      "2027-03-01 10:00:00", "--set",      "ads.test_policy=none", "--script", "-"};
  InteractiveGame game(args, dir / "game.log");
  game.Ask(
      "until found ConsentPopup 30\ntap ConsentPopup/Accept\nuntil scene Decoration 30\ngoto Merge\n"
      "until found TaskCanvas/TaskViewport/TaskContainer 30\nrun 1");
  OrderPlayer player(game, MK_SOURCE_DATA_DIR);
  ASSERT_EQ(player.State()["Level"], 1);
  // The guided opening holds the rest of the screen: follow it as a new player does,
  // by the hand's own cells and the button it points at.
  ASSERT_TRUE(game.AskOne("find Tutorial3_1_3/StateMachine/MergeFirstItems").value("active", false));
  game.Ask("drag BoardScreen/Board/ItemHolders/3_2 BoardScreen/Board/ItemHolders/3_4\nrun 2");
  ASSERT_TRUE(game.AskOne("find Tutorial3_1_3/StateMachine/TapProducer").value("active", false));
  game.Ask("tap BoardScreen/Board/ItemHolders/4_3\nrun 1\ntap BoardScreen/Board/ItemHolders/4_3\nrun 1");
  ASSERT_TRUE(game.AskOne("find Tutorial3_1_3/StateMachine/ServeFirstOrder").value("active", false));
  game.Ask("tap Tutorial3_1_3/StateMachine/ServeFirstOrder/BtnGo\nrun 2");
  EXPECT_FALSE(game.AskOne("find Tutorial3_1_3").value("found", true))
      << "serving the first order ends the opening";
  const json opened = player.State();
  ASSERT_EQ(opened["DoneTasks"].size(), 1u) << "the order the opening points at is served";
  int moves = 0;
  // Level 1 holds 13 orders; a few hundred moves are plenty for a player who never wastes one.
  while (moves++ < 600 && game.AskOne("find TaskCanvas/BtnFinishAll").value("active", false) == false) {
    if (!player.Step()) {
      // The producer is resting: let its stock come back.
      game.Ask("clock +600\nrun 2");
    }
  }
  ASSERT_TRUE(game.AskOne("find TaskCanvas/BtnFinishAll").value("active", false))
      << "stuck after " << moves << " moves and " << 1 + player.stats().orders
      << " orders; board and orders: " << player.State()["IIDOnBoard"].dump() << " "
      << game.AskOne("tree TaskCanvas/TaskViewport/TaskContainer").dump();
  EXPECT_EQ(1 + player.stats().orders, 13) << "the opening served the first";
  game.Ask("tap TaskCanvas/BtnFinishAll\nrun 1");
  // Below level 5 the panel's level-up button is the one without the ad.
  const std::string button =
      game.AskOne("find PanelLevel/Panel/GOLevelUpNoAds/BtnLevelUp").value("active", false)
          ? "PanelLevel/Panel/GOLevelUpNoAds/BtnLevelUp"
          : "PanelLevel/Panel/GoLevelUp/BtnLevelUp";
  const auto levelUp = game.Ask("tap " + button + "\nuntil scene Decoration 30\nrun 6");
  for (const auto& line : levelUp) EXPECT_FALSE(line.contains("error")) << line.dump();
  const json levelled = player.State();
  EXPECT_EQ(levelled["Level"], 2);
  EXPECT_FALSE(levelled["CurrentTasks"].empty());
  EXPECT_EQ(levelled["CurrentTasks"][0].get<std::string>().rfind("0_2_", 0), 0u);
  // The first level-up tells its story at once; the player skips it.
  const std::string skip = "TutorialStory_2/StateMachine/Page1/BtnSkip";
  EXPECT_TRUE(game.AskOne("find " + skip).value("active", false));
  game.Ask("tap " + skip + "\nrun 1");
  // The top bar's level button opens the level panel with the new level's progress.
  EXPECT_TRUE(
      game.Ask("tap UIController/TopBar/BtnLevel\nrun 1\nfind PanelLevel").back().value("active", false));
  game.Ask("restart\nuntil scene Decoration 30\nrun 2");
  const json resumed = player.State();
  EXPECT_EQ(resumed["Level"], 2);
  EXPECT_EQ(resumed["CurrentTasks"], levelled["CurrentTasks"]);
  // Every tutorial met on the way is on record exactly once.
  std::map<std::string, int> seen;
  for (const auto& id : resumed["Tutorials"]) seen[id.get<std::string>()] += 1;
  EXPECT_EQ(seen["10000000"], 1);
  EXPECT_EQ(seen["3_1_3"], 1);
  for (const auto& [id, count] : seen) EXPECT_EQ(count, 1) << id;
  EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
}  // namespace mk
