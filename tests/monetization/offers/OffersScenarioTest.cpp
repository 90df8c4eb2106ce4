/*
 * Plays the hourglass, daily and relax corner offers in a separate headless game process, driven
 * by a text script. Each test sends one script, then picks the JSON lines out of the output and
 * compares them in the order the script asked for them. A restart inside the script keeps the same
 * data folder, which shows what is saved, what is delivered late and what is not granted twice.
 * Adding or removing a command such as state, find or tree shifts the indexes the checks use.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace mk {
namespace {

// Each test begins with an empty folder, so the consent question has to be answered before an
// offer is opened.
constexpr const char* kStart = "run 4\nconsent accept\nrun 4\n";

// The fixed clock and seed give each run the same day and the same random start. The store answers
// without delay, and its policy decides whether a purchase completes at once or stays pending.
GameRun Play(const TempFolder& dir, const std::string& script, const std::string& store = "approve") {
  return RunGame({"--headless", "--data-dir", dir.Path().string(), "--clock", "2027-03-01 10:00:00", "--seed",
                  "5", "--set", "store.test_policy=" + store, "--set", "store.test_delay=0", "--set",
                  "ads.test_policy=none", "--script", "-"},
                 script);
}

// Lines that are not JSON are passed over: with exceptions off, parse returns a discarded value,
// which is not an object. The match is on a top-level key alone, so the key must belong to the one
// command being read.
std::vector<nlohmann::json> With(const GameRun& run, const std::string& key) {
  std::vector<nlohmann::json> found;
  for (const auto& line : run.Lines()) {
    auto json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_object() && json.contains(key)) found.push_back(json);
  }
  return found;
}

int Gems(const nlohmann::json& state) {
  for (const auto& c : state["data"]["collectibles"]) {
    if (c["id"] == 2000000) return c["amount"];
  }
  // Sets a save without a gem entry apart from a balance of zero.
  return -1;
}

// An item granted several times has one queue entry for each, so the count of equal IDs is the
// amount granted.
int Queued(const nlohmann::json& state, const std::string& id) {
  int n = 0;
  for (const auto& item : state["data"]["ListItemInQueue"]) n += item["ID"] == id;
  return n;
}

TEST(OffersScenarioTest, AnHourglassPackGrantsDoubleOnceThenItsCatalogueAmount) {
  TempFolder dir;
  // The same taps serve both purchases, so the different amounts come from the pack's state and
  // not from the script.
  const std::string buy = "tap HourglassCanvas/Panel/com.marigold.kitchen.hourglass1/BtnBuy\nrun 1\n";
  const std::string amount = "tree HourglassCanvas/Panel/com.marigold.kitchen.hourglass1/TextAmount\n";
  const auto run = Play(dir, std::string(kStart) + "offer hourglass\nrun 1\n" + amount + buy + amount +
                                 "tap RewardPanel/Panel/BtnClaim\nrun 1\nstate\nrestart\nrun 6\nstate\n"
                                 "offer hourglass\nrun 1\n" +
                                 buy + "state\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto labels = With(run, "text");
  ASSERT_GE(labels.size(), 2u);
  EXPECT_EQ(labels[0]["text"], "X4");
  EXPECT_EQ(labels[1]["text"], "X2") << "after its first purchase the pack grants its catalogue amount";
  const auto states = With(run, "data");
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(Queued(states[0], "209_4_5"), 4);
  EXPECT_EQ(Queued(states[1], "209_4_5"), 4) << "the restart grants nothing again";
  // The first purchase grants 4, twice the catalogue's 2, and the second adds the plain 2. This
  // state is taken without a tap on the claim button, so the items are queued before the reward is
  // claimed.
  EXPECT_EQ(Queued(states[2], "209_4_5"), 6);
}

TEST(OffersScenarioTest, ABoughtDailyPackLeavesThePanelAndTheRestStay) {
  TempFolder dir;
  const auto run = Play(dir, std::string(kStart) +
                                 "offer daily\nrun 1\ntree DailyPackPanel/Panel\n"
                                 "tap DailyPackPanel/Panel/*/BtnBuy\nrun 1\n"
                                 "tree DailyPackPanel/Panel\nprefs\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto trees = With(run, "children");
  ASSERT_EQ(trees.size(), 2u);
  // Keeps only the active pack boxes, in panel order, and leaves out the panel's other children.
  const auto boxes = [](const nlohmann::json& tree) {
    std::vector<std::string> shown;
    for (const auto& child : tree["children"]) {
      if (child["name"].get<std::string>().starts_with("name_daily") && child["active"])
        shown.push_back(child["name"]);
    }
    return shown;
  };
  const auto before = boxes(trees[0]), after = boxes(trees[1]);
  ASSERT_EQ(before.size(), 3u);
  ASSERT_EQ(after.size(), 2u);
  // The two boxes left are the old second and third, in order: the wildcard tap bought the first,
  // and the purchase did not draw new packs.
  EXPECT_EQ(after[0], before[1]);
  EXPECT_EQ(after[1], before[2]);
  // The preference holds JSON as text inside a JSON line, so its quotes appear escaped in the raw
  // output. The box's name is also the key of its entry.
  EXPECT_NE(run.out.find("\\\"Key\\\":\\\"" + before[0] + "\\\",\\\"Value\\\":\\\"1\\\""), std::string::npos)
      << "the draw keeps the entry as bought";
}

// A purchase the store completes only at the next start arrives with no
// offer open: it grants what the offer showed and counts as bought.
TEST(OffersScenarioTest, PacksDeliveredAtTheNextStartGrantWhatTheOfferShowedAndCountAsBought) {
  // Under the pending policy both purchases are left open when the game restarts. The second state
  // and store lines are read before an offer is opened again, so the delivery cannot depend on an
  // open panel.
  TempFolder dir;
  const auto run = Play(dir,
                        std::string(kStart) +
                            "offer hourglass\nrun 1\n"
                            "tap HourglassCanvas/Panel/com.marigold.kitchen.hourglass1/BtnBuy\nrun 1\n"
                            "key escape\nrun 1\noffer daily\nrun 1\ntree DailyPackPanel/Panel\n"
                            "tap DailyPackPanel/Panel/*/BtnBuy\nrun 1\nstate\nstore\nrestart\nrun 6\n"
                            "state\nstore\noffer daily\nrun 1\ntree DailyPackPanel/Panel\nquit\n",
                        "pending");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto states = With(run, "data");
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(Queued(states[0], "209_4_5"), 0) << "nothing before the store completes";
  EXPECT_EQ(Queued(states[1], "209_4_5"), 4) << "the doubled amount the offer showed";
  const auto stores = With(run, "pending");
  ASSERT_EQ(stores.size(), 2u);
  // One hourglass pack and one daily pack.
  EXPECT_EQ(stores[0]["pending"].size(), 2u) << stores[0].dump();
  EXPECT_TRUE(stores[1]["pending"].empty()) << "both delivered and confirmed";
  const auto trees = With(run, "children");
  ASSERT_EQ(trees.size(), 2u);
  const auto shown = [](const nlohmann::json& tree) {
    std::vector<std::string> names;
    for (const auto& child : tree["children"]) {
      if (child["name"].get<std::string>().starts_with("name_daily") && child["active"])
        names.push_back(child["name"]);
    }
    return names;
  };
  const auto before = shown(trees[0]), after = shown(trees[1]);
  // Must hold before the next check, which builds its expected list from the second element on.
  ASSERT_EQ(before.size(), 3u);
  EXPECT_EQ(after, std::vector<std::string>(before.begin() + 1, before.end()))
      << "the delivered pack counts as bought";
}

TEST(OffersScenarioTest, TheRelaxCornersBuyAllPaysTheRemainingStepsOnceAndFillsTheLadderForTheDay) {
  TempFolder dir;
  const std::string panel = "RelaxCornerPanel/Panel/";
  // Calls RunGame itself because Play turns ads off, and the first step here is earned by watching
  // a video.
  const auto run = RunGame({"--headless", "--data-dir", dir.Path().string(), "--clock", "2027-03-01 10:00:00",
                            "--seed", "5", "--set", "store.test_policy=approve", "--set",
                            "store.test_delay=0", "--set", "ads.test_policy=watch", "--script", "-"},
                           std::string(kStart) + "offer relax\nrun 1\ntap " + panel +
                               "WatchAdsBtn\nrun 8\ntap RewardPanel/Panel/BtnClaim\n"
                               "run 1\nstate\ntap " +
                               panel + "BuyPack/BtnBuy\nrun 1\nstate\nfind " + panel +
                               "ComebackLateMessage\n"
                               "restart\nrun 6\nstate\noffer relax\nrun 1\nfind " +
                               panel +
                               "ComebackLateMessage\n"
                               "tap " +
                               panel + "BtnClose\nrun 1\nclock +86400\noffer relax\nrun 1\nfind " + panel +
                               "Step1/TickIcon\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto states = With(run, "data");
  ASSERT_EQ(states.size(), 3u);
  // The first state is taken after the video's reward was claimed, so the difference of 18 gems
  // comes from the buy-all alone.
  EXPECT_EQ(Gems(states[1]), Gems(states[0]) + 2 + 3 + 5 + 8) << "the gem steps left after the first video";
  EXPECT_EQ(Gems(states[2]), Gems(states[1])) << "the restart grants nothing again";
  // Counted after the restart: the purchase is recorded once and not again on loading.
  EXPECT_EQ(states[2]["data"]["AmountIAP"], 1);
  const auto finds = With(run, "found");
  ASSERT_EQ(finds.size(), 3u);
  EXPECT_TRUE(finds[0]["active"]) << "every step is claimed";
  EXPECT_TRUE(finds[1]["active"]) << "and stays so after a restart";
  // This find looks at the first step's tick, not at the message of the two before. The clock has
  // moved 86400 seconds, from the morning of 1 March to that of 2 March, and the step is open
  // again.
  EXPECT_FALSE(finds[2]["active"]) << "the next day the ladder starts again";
}

}  // namespace
}  // namespace mk
