// The endless offer in the real game, headless, over a save at its unlock
// level: the restaurant's button, free offers taken once across a restart,
// the first chest opened by their keys, and bought offers that move the chain
// on at once or when the store delivers them at the next start.

#include <gtest/gtest.h>

#include "events/EventPlayFixture.h"

namespace mk {
namespace {

using testing::Pref;

constexpr const char* kPanel = "EndlessPanel/Panel/";
constexpr const char* kButton = "UIController/AniRight/Content/BtnEndless";

class EndlessPlayTest : public testing::EventPlayTest {
 public:
  // Level 8, the passes already introduced, so only the endless offer asks for the player.
  void Save() {
    SaveAtUnlockLevel(1);
    MarkDone({"ShowEventPass2", "ShowEventPass"});
  }
  // A cycle running since the test clock's day, with offer `claimable` next and `keys` collected;
  // the chests those keys reached were opened unless `chestsOpened` is false.
  void Cycle(int claimable, int keys, bool chestsOpened = true) {
    EditPrefs([&](engine::PreferenceStore& p) {
      std::string statuses;
      for (int i = 0; i < 24; ++i)
        statuses += std::string(i ? "," : "") + (i < claimable ? "2" : i == claimable ? "1" : "0");
      p.SetString("ItemStatus_EndlessEvent", statuses);
      p.SetInt("FirstOpenEvent_EndlessEvent", 1);
      p.SetString("DayToReset_EndlessEvent", "2027/03/07");
      p.SetString("DayToUnactive_EndlessEvent", "2027/03/06");
      p.SetInt("KeySpecial_EndlessEvent", keys);
      p.SetInt("CurrentLevel_EndlessEvent", claimable);
      int reached = 0;
      for (int milestone : {8, 30, 60}) {
        if (!chestsOpened || keys < milestone) break;
        p.SetInt("EventEndlessFirsTime" + std::to_string(milestone), 1);
        p.SetInt("CurrentLevelKey_EndlessEvent", ++reached);
      }
    });
  }
};

std::vector<int> Statuses(const nlohmann::json& prefs) {
  std::vector<int> out;
  const std::string text = Pref(prefs, "ItemStatus_EndlessEvent").get<std::string>();
  for (std::size_t at = 0; at < text.size();) {
    const auto comma = std::min(text.find(',', at), text.size());
    out.push_back(std::stoi(text.substr(at, comma - at)));
    at = comma + 1;
  }
  return out;
}

int Gems(const nlohmann::json& state) {
  for (const auto& c : state["data"]["collectibles"])
    if (c["id"] == 2000000) return c["amount"].get<int>();
  return -1;
}

// Closes whatever the restaurant opened on arrival (the shop on a run's first visit).
const std::string kSettle = "run 8\nkey escape\nrun 1\n";

std::string Take(int offer) {
  return std::string("tap ") + kPanel + "Content/Item_" + std::to_string(offer) + "/BtnFree\nrun 1\ntap " +
         kPanel + "RewardLayer\nrun 1\n";
}

TEST_F(EndlessPlayTest, FreeOffersAreTakenOnceAcrossARestartAndTheirKeysOpenTheFirstChest) {
  Save();
  const auto shot = (TestOutputFolder() / "endless-panel.png").string();
  const auto hud = (TestOutputFolder() / "endless-button.png").string();
  const auto out =
      Run(kSettle + "shot " + hud + "\nstate\nfind " + kButton + "\nfind " + kButton + "/Noti\ntap " +
          kButton + "\nrun 1\nshot " + shot + "\n" + Take(0) + "prefs\nrestart\n" + kSettle + "tap " +
          kButton + "\nrun 1\nfind " + kPanel + "Content/Item_0/BtnFree\nfind " + kPanel +
          "Content/Item_1/BtnFree\n" + Take(1) + Take(2) + "run 4\nfind " + kPanel + "RewardLayer\nshot " +
          (TestOutputFolder() / "endless-chest.png").string() + "\ntap " + kPanel +
          "RewardLayer\nrun 1\nprefs\nstate\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.Errors() << out.err;
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 5u);
  EXPECT_TRUE(finds[0]["active"]) << "the button shows from the unlock level";
  EXPECT_TRUE(finds[1]["active"]) << "a free offer waits: red dot";
  EXPECT_FALSE(finds[2]["active"]) << "a taken offer offers no second claim after the restart";
  EXPECT_TRUE(finds[3]["active"]) << "the chain moved on: the next offer leads";
  EXPECT_TRUE(finds[4]["active"]) << "the first chest shows its rewards";

  const auto prefs = out.With("prefs");
  ASSERT_EQ(prefs.size(), 2u);
  const auto first = Statuses(prefs[0]);
  ASSERT_EQ(first.size(), 24u);
  EXPECT_EQ(first[0], 2);
  EXPECT_EQ(first[1], 1);
  EXPECT_EQ(first[2], 0);
  EXPECT_EQ(Pref(prefs[0], "KeySpecial_EndlessEvent"), 2);
  EXPECT_EQ(Pref(prefs[1], "KeySpecial_EndlessEvent"), 8);
  EXPECT_EQ(Pref(prefs[1], "EventEndlessFirsTime8"), 1) << "eight keys reach the first milestone";
  EXPECT_EQ(Pref(prefs[1], "CurrentLevelKey_EndlessEvent"), 1);
  EXPECT_EQ(Pref(prefs[1], "CurrentLevel_EndlessEvent"), 3);

  const auto states = out.With("data");
  ASSERT_EQ(states.size(), 2u);
  // Offer 3 pays 2 gems and the first chest 5: paid once each.
  EXPECT_EQ(Gems(states[1]) - Gems(states[0]), 7);
}

// The purchase of a paid offer moves the chain on in the store's grant: at
// once, and also when the store holds it over to the next start.
void ExpectBoughtOfferTaken(EndlessPlayTest& t, bool deferred) {
  t.Save();
  t.Cycle(3, 8);
  const std::string picture =
      deferred ? "" : "shot " + (TestOutputFolder() / "endless-paid-offer.png").string() + "\n";
  const std::string buy = kSettle + "tap " + kButton + "\nrun 1\n" + picture + "tap " + kPanel +
                          "Content/Item_3/BtnIAP/BtnBuy\nrun 3\nprefs\nquit\n";
  const auto bought = t.Run(buy, deferred ? std::vector<std::string>{"--set", "store.test_policy=pending"}
                                          : std::vector<std::string>{});
  ASSERT_EQ(bought.exitCode, 0) << bought.Errors() << bought.err;
  auto prefs = bought.With("prefs").at(0);
  if (deferred) {
    EXPECT_EQ(Statuses(prefs)[3], 1) << "nothing moves before the store delivers";
    const auto later = t.Run(kSettle + "prefs\nquit\n");
    ASSERT_EQ(later.exitCode, 0) << later.Errors();
    prefs = later.With("prefs").at(0);
  }
  const auto s = Statuses(prefs);
  EXPECT_EQ(s[3], 2);
  EXPECT_EQ(s[4], 1);
  EXPECT_EQ(Pref(prefs, "KeySpecial_EndlessEvent"), 13) << "the offer's five keys, from the store's grant";
  EXPECT_EQ(Pref(prefs, "CurrentLevel_EndlessEvent"), 4);
}

TEST_F(EndlessPlayTest, ABoughtOfferMovesTheChainOnAtOnce) { ExpectBoughtOfferTaken(*this, false); }

TEST_F(EndlessPlayTest, ABoughtOfferHeldByTheStoreMovesTheChainOnWhenDeliveredAtTheNextStart) {
  ExpectBoughtOfferTaken(*this, true);
}

TEST_F(EndlessPlayTest, AChestReachedBehindARewardLayerLeftByBackOpensOnceAnyway) {
  Save();
  Cycle(2, 5);  // offer 2 pays 2 gems and the 3 keys that reach the first chest
  const std::string open = "tap " + std::string(kButton) + "\nrun 4\n";
  const auto out = Run(kSettle + "state\n" + open + "tap " + kPanel + "Content/Item_2/BtnFree\nrun 1\nfind " +
                       kPanel + "RewardLayer\nkey escape\nrun 2\nfind EndlessPanel\nprefs\nstate\n" + open +
                       "key escape\nrun 2\nrestart\n" + kSettle + open + "key escape\nrun 2\nstate\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.Errors() << out.err;
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 2u);
  EXPECT_TRUE(finds[0]["active"]) << "the claim's rewards show";
  EXPECT_FALSE(finds[1]["found"]) << "Back closed the whole panel";
  const auto prefs = out.With("prefs");
  ASSERT_EQ(prefs.size(), 1u);
  EXPECT_EQ(Pref(prefs[0], "KeySpecial_EndlessEvent"), 8);
  EXPECT_EQ(Pref(prefs[0], "EventEndlessFirsTime8"), 1) << "the chest opened on the way out";
  const auto states = out.With("data");
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(Gems(states[1]) - Gems(states[0]), 2 + 5) << "the offer's gems and the chest's";
  EXPECT_EQ(Gems(states[2]), Gems(states[1])) << "neither reopening nor a restart opens it again";
}

TEST_F(EndlessPlayTest, AReachedChestLeftUnopenedOpensWhenThePanelOpens) {
  Save();
  Cycle(3, 8, false);  // the first milestone's keys are in, its chest was never opened
  const auto out = Run(kSettle + "state\ntap " + std::string(kButton) + "\nrun 4\nfind " + kPanel +
                       "RewardLayer\nprefs\nstate\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.Errors() << out.err;
  EXPECT_TRUE(out.With("found").at(0)["active"]) << "the chest shows its rewards";
  EXPECT_EQ(Pref(out.With("prefs").at(0), "EventEndlessFirsTime8"), 1);
  const auto states = out.With("data");
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(Gems(states[1]) - Gems(states[0]), 5);
}

}  // namespace
}  // namespace mk
