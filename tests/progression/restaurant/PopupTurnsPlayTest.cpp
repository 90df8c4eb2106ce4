// The real game, headless: the popups the game opens by itself around a
// level-up come one at a time, each after the one before it has closed, and
// the one showing is the top of the panel stack, so its Close and the back key
// work; the lucky wheel's first close does not offer the starter pack again.

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "events/EventPlayFixture.h"
#include "support/InteractiveGame.h"
#include "support/ScriptedPlay.h"

namespace mk {
namespace {

using testing::kData;

// The close button of each popup a level-up visit may show.
const std::map<std::string, std::string> kCloseOf = {
    {"DecorationSkinState", "MainCanvas/DecorationSkinState/BottomRegion/Panel/BtnClose"},
    {"DailyRewardPanel", "DailyRewardPanel/Panel/BtnClose"},
    {"ShopPanel", "ShopPanel/Panel/BtnClose"},
    {"RemoveAdsPopup", "RemoveAdsPopup/Panel/Close"},
    {"StarterPackPanel", "StarterPackPanel/Panel/BtnClose"},
    {"SpinPanel", "SpinPanel/Panel/BtnClose"},
};

std::vector<std::string> TasksOf(int level) {
  for (const auto& row : nlohmann::json::parse(engine::ReadFile(kData / "Level_Data.json").value()))
    if (row["Level"] == level) return row["TaskRequire"].get<std::vector<std::string>>();
  return {};
}

class PopupTurnsPlayTest : public testing::EventPlayTest {
 public:
  // A player at `level` one order from its end, the order's items on the board,
  // the merge screen's introductions played and (unless told) the starter pack bought.
  void OneOrderFromLevelUp(int level, bool starterBought = true) {
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    const auto tasks = TasksOf(level);
    ASSERT_FALSE(tasks.empty());
    last_ = tasks.back();
    ASSERT_NO_FATAL_FAILURE(EditSave([&](GameData& data) {
      data.Level = level;
      data.Day = (level - 1) / 3 + 1;  // the milestone of this level, not yet claimable
      data.IIDOnBoard.clear();
      data.DoneTasks.assign(tasks.begin(), tasks.end() - 1);
      MarkIntroductionsPlayed(data);
      MarkEventIntroductionsPlayed(data);
      testing::PlaceTaskItems(data, testing::BuiltInTasks().at(last_), "last-order-");
    }));
    if (!starterBought) return;
    ASSERT_NO_FATAL_FAILURE(
        EditPrefs([](engine::PreferenceStore& prefs) { prefs.SetInt("com.marigold.kitchen.starter1", 1); }));
  }

  // Finishes the last order on the merge screen and levels up from the level panel.
  std::string LevelUpScript(int level) const {
    const std::string choice = level > 4 ? "GoLevelUp" : "GOLevelUpNoAds";
    return "goto Merge\nrun 4\ntap TaskCanvas/TaskViewport/TaskContainer/" + last_ +
           "/BtnFinish\nrun 1\ntap TaskCanvas/BtnFinishAll\nrun 1\ntap PanelLevel/Panel/" + choice +
           "/BtnLevelUp\nuntil scene Decoration 20\n";
  }

  // Closes whatever popup is on top, by its Close or by the back key, until
  // none shows and none waits; the names in the order they showed.
  static std::vector<std::string> CloseInTurn(InteractiveGame& game, bool byBackKey) {
    std::vector<std::string> shown;
    for (int step = 0; step < 12; ++step) {
      game.Ask("run 2\n");
      const auto before = game.AskOne("popups");
      const auto& stack = before["popups"];
      if (stack.empty()) {
        if (before["waiting"].empty()) break;
        continue;
      }
      const std::string top = stack.back().get<std::string>();
      shown.push_back(top);
      EXPECT_EQ(stack.size(), 1u) << "one popup at a time: " << before.dump();
      if (byBackKey) {
        game.Ask("key escape\nrun 1\n");
      } else {
        const auto close = kCloseOf.find(top);
        if (close == kCloseOf.end()) {
          ADD_FAILURE() << "no close button known for " << top;
          break;
        }
        game.Ask("tap " + close->second + "\nrun 1\n");
      }
      const auto after = game.AskOne("popups");
      for (const auto& name : after["popups"])
        EXPECT_NE(name.get<std::string>(), top)
            << "its " << (byBackKey ? "back key" : "Close") << " closed it";
    }
    return shown;
  }

  std::string last_;
};

// Each closed with its Close, and again with the back key.
class PopupTurnsLevelUpTest : public PopupTurnsPlayTest, public ::testing::WithParamInterface<bool> {};

// Level 6 to 7: the chooser of the level's piece, then the daily calendar
// (due today), then the shop that the calendar's first close lets the visit
// open; never one over another.
TEST_P(PopupTurnsLevelUpTest, ALevelUpsChooserCalendarAndShopShowOneAfterAnother) {
  const bool byBackKey = GetParam();
  ASSERT_NO_FATAL_FAILURE(OneOrderFromLevelUp(6));
  InteractiveGame game(Args({"--script", "-"}), dir_ / "game.log");
  game.Ask("run 8\n" + LevelUpScript(6) + "run 1\n");
  EXPECT_EQ(CloseInTurn(game, byBackKey),
            (std::vector<std::string>{"DecorationSkinState", "DailyRewardPanel", "ShopPanel"}));
  EXPECT_EQ(game.AskOne("state")["data"]["Level"], 7);
  EXPECT_EQ(game.Quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Close, PopupTurnsLevelUpTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "BackKey" : "CloseButton"; });

// Level 18 to 19 through the level panel's interstitial: the remove-ads offer
// that follows the run's first interstitial comes first, then the chooser,
// the calendar and the shop, each closed by its Close while it is on top.
TEST_F(PopupTurnsPlayTest, TheRemoveAdsOfferAfterTheLevelUpsInterstitialWaitsForNoneAndNoneForIt) {
  ASSERT_NO_FATAL_FAILURE(OneOrderFromLevelUp(18));
  InteractiveGame game(Args({"--set", "ads.test_policy=watch", "--script", "-"}), dir_ / "game.log");
  // The mediation network has an interstitial loaded half a minute after the start.
  game.Ask("run 8\nrun 30\n" + LevelUpScript(18) + "run 1\n");
  EXPECT_EQ(game.AskOne("ads")["interstitialCount"], 1) << "the level-up showed its interstitial";
  EXPECT_EQ(CloseInTurn(game, false), (std::vector<std::string>{"RemoveAdsPopup", "DecorationSkinState",
                                                                "DailyRewardPanel", "ShopPanel"}));
  EXPECT_EQ(game.AskOne("state")["data"]["Level"], 19);
  EXPECT_EQ(game.Quit(), 0);
}

// The wheel's first close tells the restaurant its loading has completed
// again; the starter pack that visit already offered is not offered twice.
TEST_F(PopupTurnsPlayTest, TheWheelsFirstCloseDoesNotOfferTheStarterPackAgainInTheSameVisit) {
  ASSERT_NO_FATAL_FAILURE(StartNewGame());
  ASSERT_NO_FATAL_FAILURE(EditSave([](GameData& data) {
    data.Level = 10;
    data.Day = 4;
    MarkIntroductionsPlayed(data);
    MarkEventIntroductionsPlayed(data);
    data.Tutorials.push_back("ShowEventSpin");
  }));
  MarkCalendarSeen();
  ASSERT_NO_FATAL_FAILURE(EditPrefs([](engine::PreferenceStore& prefs) {
    prefs.SetInt("should_open_starter", 1);
    // The shop opened by itself a moment ago, so the visit offers the starter pack instead.
    prefs.SetString("FirstCheckOpenShop", "99999999999");
  }));
  InteractiveGame game(Args({"--script", "-"}), dir_ / "game.log");
  // The run's first visit to the restaurant, whichever scene the game starts in.
  if (game.AskOne("run 8\nscenes")["active"] != "Decoration") game.Ask("goto Decoration\nrun 4\n");
  const auto offered = game.AskOne("popups");
  ASSERT_EQ(offered["popups"], nlohmann::json::array({"StarterPackPanel"})) << offered.dump();
  game.Ask("key escape\nrun 2\ntap UIController/AniRight/Content/BtnSpin\nrun 2\n");
  const auto wheel = game.AskOne("popups");
  ASSERT_EQ(wheel["popups"], nlohmann::json::array({"SpinPanel"})) << wheel.dump();
  game.Ask("key escape\nrun 3\n");
  const auto after = game.AskOne("popups");
  EXPECT_TRUE(after["popups"].empty()) << after.dump();
  EXPECT_TRUE(after["waiting"].empty()) << after.dump();
  EXPECT_EQ(game.Quit(), 0);
}

// At the wheel's level, applying a look in the chooser makes the wheel's
// introduction due; a tap on the starter icon then starts it instead of
// opening the pack.
TEST_F(PopupTurnsPlayTest, TheStarterIconLetsADueIntroductionGoFirst) {
  ASSERT_NO_FATAL_FAILURE(StartNewGame());
  ASSERT_NO_FATAL_FAILURE(EditSave([](GameData& data) {
    data.Level = 10;
    data.Day = 4;
    MarkIntroductionsPlayed(data);
    MarkEventIntroductionsPlayed(data);
    std::erase_if(data.decorationStates, [](const DecorationState& d) { return d.id == 100; });
    DecorationState piece;
    piece.id = 100;
    piece.skins = {0, 1, -1};
    data.decorationStates.push_back(piece);
  }));
  MarkCalendarSeen();
  ASSERT_NO_FATAL_FAILURE(EditPrefs(
      [](engine::PreferenceStore& prefs) { prefs.SetString("FirstCheckOpenShop", "99999999999"); }));
  InteractiveGame game(Args({"--script", "-"}), dir_ / "game.log");
  if (game.AskOne("run 8\nscenes")["active"] != "Decoration") game.Ask("goto Decoration\nrun 4\n");
  // The visit offers the pack by itself; the player says no, then restyles a piece.
  ASSERT_EQ(game.AskOne("popups")["popups"], nlohmann::json::array({"StarterPackPanel"}));
  game.Ask("key escape\nrun 2\npress Restaurant/Room/Furniture/100/Look 2\nrun 2\n");
  ASSERT_EQ(game.AskOne("popups")["popups"], nlohmann::json::array({"DecorationSkinState"}));
  game.Ask("tap MainCanvas/DecorationSkinState/BottomRegion/Panel/BtnApply\nrun 2\n");
  ASSERT_TRUE(game.AskOne("popups")["popups"].empty());
  game.Ask("tap UIController/AniLeft/Content/StarterPackIcon/Button\nrun 2\n");
  const auto tapped = game.AskOne("popups");
  EXPECT_EQ(tapped["popups"], nlohmann::json::array({"SpinPanel"})) << tapped.dump();
  EXPECT_EQ(testing::Count(game.AskOne("state")["data"]["Tutorials"], "ShowEventSpin"), 1);
  EXPECT_EQ(game.Quit(), 0);
}

// At level 10 the chooser left both the wheel's and the merge event's
// introductions due: the next visit shows the wheel, then the merge event.
TEST_F(PopupTurnsPlayTest, TwoDueIntroductionsShowOneAfterTheOther) {
  ASSERT_NO_FATAL_FAILURE(StartNewGame());
  ASSERT_NO_FATAL_FAILURE(EditSave([](GameData& data) {
    data.Level = 10;
    data.Day = 4;
    MarkIntroductionsPlayed(data);
    for (const char* done : {"ShowEventPass", "ShowEventPass2", "ShowEventRank2"})
      data.Tutorials.push_back(done);
  }));
  MarkCalendarSeen();
  ASSERT_NO_FATAL_FAILURE(EditPrefs([](engine::PreferenceStore& prefs) {
    prefs.SetInt("CanShowEventSpin", 1);
    prefs.SetInt("CanShowEventMerge", 1);
    prefs.SetInt("com.marigold.kitchen.starter1", 1);
    prefs.SetString("FirstCheckOpenShop", "99999999999");
  }));
  InteractiveGame game(Args({"--script", "-"}), dir_ / "game.log");
  if (game.AskOne("run 8\nscenes")["active"] != "Decoration") game.Ask("goto Decoration\nrun 4\n");
  EXPECT_EQ(CloseInTurn(game, true), (std::vector<std::string>{"SpinPanel", "EventMergePanel"}));
  const auto tutorials = game.AskOne("state")["data"]["Tutorials"];
  EXPECT_EQ(testing::Count(tutorials, "ShowEventSpin"), 1);
  EXPECT_EQ(testing::Count(tutorials, "ShowEventMerge"), 1);
  EXPECT_EQ(game.Quit(), 0);
}

// Level 2 to 3: no introduction is due when the chooser closes, so the
// starter pack, on offer from level 3, is offered next.
TEST_F(PopupTurnsPlayTest, TheChoosersCloseOffersTheStarterPackWhenNoIntroductionIsDue) {
  ASSERT_NO_FATAL_FAILURE(OneOrderFromLevelUp(2, false));
  InteractiveGame game(Args({"--script", "-"}), dir_ / "game.log");
  game.Ask("run 8\n" + LevelUpScript(2) + "run 1\n");
  EXPECT_EQ(CloseInTurn(game, false), (std::vector<std::string>{"DecorationSkinState", "StarterPackPanel"}));
  EXPECT_EQ(game.AskOne("state")["data"]["Level"], 3);
  EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
}  // namespace mk
