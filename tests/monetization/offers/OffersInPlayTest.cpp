// The offers as a player meets them: the real game, headless, over a new save
// moved to a level, reached through the hub's buttons and the popups' closes.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "events/EventPlayFixture.h"
#include "monetization/offers/RelaxCorner.h"
#include "monetization/offers/StarterPackIcon.h"
#include "monetization/shop/CurrencyPopups.h"

namespace mk {
namespace {

using testing::Outcome;

constexpr const char* kLeft = "UIController/AniLeft/Content/";
constexpr const char* kRight = "UIController/AniRight/Content/";
// The merge screen keeps its side buttons in the columns beside the board.
constexpr const char* kMergeColumns = "UIController/AniBotLeft/Content/";

class OffersInPlayTest : public testing::EventPlayTest {
 public:
  Outcome Play(const std::string& script, const std::string& ads = "none") {
    return Run(script, {"--set", "ads.test_policy=" + ads});
  }

  // Empties the data folder for the next case.
  void Fresh() {
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
      std::filesystem::remove_all(entry.path());
  }

  // A started game at `level` whose introductions are played and whose
  // calendar opened today, so nothing covers the hub.
  void StartAt(int level, const std::vector<std::string>& doneTasks = {}) {
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    ASSERT_NO_FATAL_FAILURE(EditSave([&](GameData& data) {
      data.Level = level;
      MarkIntroductionsPlayed(data);
      MarkEventIntroductionsPlayed(data);
      data.DoneTasks.insert(data.DoneTasks.end(), doneTasks.begin(), doneTasks.end());
      for (auto& c : data.collectibles)
        if (c.id == 2000000) c.amount = 500;
    }));
    MarkCalendarSeen();
  }

  // The starter offer counts as bought, so it opens nowhere by itself.
  void StarterBought() {
    EditPrefs([](engine::PreferenceStore& prefs) { prefs.SetInt(StarterPackIcon::kPackIds[0], 1); });
  }

  // The "active" of the finds in order.
  static std::vector<bool> Shown(const Outcome& run) {
    std::vector<bool> shown;
    for (const auto& f : run.With("found")) shown.push_back(f["active"].get<bool>());
    return shown;
  }
};

std::string FindIcons(bool merge) {
  const std::string left = merge ? kMergeColumns : kLeft, right = merge ? kMergeColumns : kRight;
  return "find " + left + "StarterPackIcon/Button\nfind " + left + "DailyOfferIcon/Button\nfind " + right +
         "RelaxCornerIcon/Button\n";
}

// Each icon shows above its level in both scenes, and a tap on it opens its panel.
TEST_F(OffersInPlayTest, TheOfferIconsShowAboveTheirLevelsInBothScenesAndOpenTheirPanels) {
  struct Case {
    int level;
    bool starter, daily, relax;
  };
  for (const Case c :
       {Case{2, false, false, false}, Case{4, true, false, false}, Case{5, true, true, true}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Fresh();
    ASSERT_NO_FATAL_FAILURE(StartAt(c.level));
    const auto run = Play("run 8\ngoto Decoration\nrun 4\nkey escape\nrun 1\n" + FindIcons(false) +
                          "goto Merge\nrun 4\n" + FindIcons(true) + "prefs\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.Errors();
    const std::vector<bool> expected{c.starter, c.daily, c.relax, c.starter, c.daily, c.relax};
    EXPECT_EQ(Shown(run), expected);
    const auto prefs = run.With("prefs");
    ASSERT_EQ(prefs.size(), 1u);
    EXPECT_EQ(testing::Pref(prefs[0], StarterPackIcon::kPackIds[0] + "_timestamp").is_null(), !c.starter)
        << "the offer's first show stamps its start";
  }
  // The taps, at the level where all three show.
  const auto run = Play("run 8\ngoto Decoration\nrun 4\nkey escape\nrun 1\ntap " + std::string(kLeft) +
                        "StarterPackIcon/Button\nrun 1\nfind StarterPackPanel\nkey escape\nrun 1\ntap " +
                        kLeft + "DailyOfferIcon/Button\nrun 1\nfind DailyPackPanel\nkey escape\nrun 1\ntap " +
                        kRight + "RelaxCornerIcon/Button\nrun 1\nfind RelaxCornerPanel\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.Errors();
  EXPECT_EQ(Shown(run), std::vector<bool>(3, true));
}

// At level 5 the energy popup's close leads to the starter pack while it is on
// sale, and to the gem shop once it was bought.
TEST_F(OffersInPlayTest, ClosingTheEnergyPopupOffersTheStarterPackWhileItIsOnSale) {
  for (const bool bought : {false, true}) {
    SCOPED_TRACE(bought ? "bought" : "on sale");
    Fresh();
    ASSERT_NO_FATAL_FAILURE(StartAt(5));
    // The guided first purchase, which holds the popup's follow-up, is behind this player.
    ASSERT_NO_FATAL_FAILURE(MarkDone({BuyEnergyController::kFirstBuyTutorial}));
    if (bought) {
      ASSERT_NO_FATAL_FAILURE(StarterBought());
    }
    const auto run = Play(
        "run 8\ngoto Decoration\nrun 4\nkey escape\nrun 1\ntap UIController/TopBar/BtnEnergy\nrun 1\n"
        "find BuyEnergyPanel\ntap BuyEnergyPanel/Panel/BtnClose\nrun 1\nfind StarterPackPanel\nfind "
        "ShopPanel\n"
        "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.Errors();
    EXPECT_EQ(Shown(run), (std::vector<bool>{true, !bought, bought}));
  }
}

// Closing rate-us at level 4 shows the top bar's starter icon and opens the
// offer 0.45 s later; at another level it only closes.
TEST_F(OffersInPlayTest, ClosingRateUsAtLevelFourOffersTheStarterPack) {
  for (const int level : {4, 5}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Fresh();
    ASSERT_NO_FATAL_FAILURE(StartAt(level));
    const auto run = Play(
        "run 8\ngoto Decoration\nrun 4\nkey escape\nrun 1\ntap UIController/AniTopRight/Content/BtnSetting\n"
        "run 1\ntap SettingPanel/Panel/BtnRateUs\nrun 1\nfind RateUsPanel\n"
        "tap RateUsPanel/Panel/BtnClose\nrun 0.3\nfind StarterPackPanel\nrun 0.4\nfind StarterPackPanel\n"
        "find " +
        std::string(kLeft) + "StarterPackIcon/Button\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.Errors();
    const bool offered = level == 4;
    EXPECT_EQ(Shown(run), (std::vector<bool>{true, false, offered, true}));
  }
}

// Closing the shop after a visit that changed nothing suggests the relax
// corner: at once when the last suggestion is more than half an hour old, else
// 240 ms later when the visit ended on the gems tab. A purchase suggests nothing.
TEST_F(OffersInPlayTest, ClosingTheShopSuggestsTheRelaxCornerAfterAnEmptyVisit) {
  ASSERT_NO_FATAL_FAILURE(StartAt(6, {"0_1_9"}));
  ASSERT_NO_FATAL_FAILURE(StarterBought());
  const std::string open = "tap UIController/TopBar/BtnRuby\nrun 1\n";
  const std::string close =
      "tap ShopPanel/Panel/BtnClose\nrun 0.1\nfind RelaxCornerPanel\nrun 0.5\n"
      "find RelaxCornerPanel\n";
  const std::string leaveRelax = "key escape\nrun 1\n";
  const auto run = Play("run 8\ngoto Merge\nrun 6\n" + open + close + "prefs\n" + leaveRelax +  //
                            open + close + leaveRelax +                                         //
                            open + "tap ShopPanel/Panel/Tab2\nrun 0.2\n" + close +              //
                            "clock +1801\nrun 1\n" + open +
                            "tap ShopPanel/Panel/Content/GemsShop/name_gempack2/BtnBuy\nrun 1\n"
                            "tap RewardPanel/Panel/BtnClaim\nrun 1\n" +
                            close + "quit\n",
                        "watch");
  ASSERT_EQ(run.exitCode, 0) << run.Errors();
  EXPECT_EQ(Shown(run), (std::vector<bool>{true, true,      // first close: suggested at once
                                           false, true,     // within the half hour: the gems tab's link
                                           false, false,    // from the coins tab: nothing
                                           false, false}))  // a purchase: nothing
      << run.Errors();
  const auto prefs = run.With("prefs");
  ASSERT_EQ(prefs.size(), 1u);
  EXPECT_FALSE(testing::Pref(prefs[0], "relax_open_timestamp").is_null());
}

// The gems tab's link leads to the relax corner only where its icon shows: a
// player below its level never meets the corner after an empty shop visit.
TEST_F(OffersInPlayTest, TheShopLinksToTheRelaxCornerOnlyFromItsLevel) {
  for (const int level : {RelaxCornerIcon::kFirstLevel - 1, RelaxCornerIcon::kFirstLevel}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Fresh();
    ASSERT_NO_FATAL_FAILURE(StartAt(level));
    ASSERT_NO_FATAL_FAILURE(StarterBought());
    const auto run = Play(
        "run 8\ngoto Merge\nrun 6\ntap GamePlayState/BtnShop\nrun 1\nfind ShopPanel\ntap "
        "ShopPanel/Panel/Tab1\n"
        "run 0.2\ntap ShopPanel/Panel/BtnClose\nrun 1\nfind RelaxCornerPanel\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.Errors();
    EXPECT_EQ(Shown(run), (std::vector<bool>{true, level >= RelaxCornerIcon::kFirstLevel}));
  }
}

}  // namespace
}  // namespace mk
