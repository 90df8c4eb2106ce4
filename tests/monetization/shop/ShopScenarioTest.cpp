/*
 * Plays the shop from outside: each run starts the game headless, feeds it a script of taps, and
 * reads the JSON lines it prints. Runs in one test share a temporary data folder, so a second run
 * is a restart with the first one's progress. StartAt() prepares the save, Play() runs a script,
 * and States(), Amount() and TextOf() pick values out of the output. The position of each state
 * command in the script decides which step a difference measures.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/store/SaveFile.h"
#include "platform/AtomicFile.h"
#include "platform/Settings.h"
#include "support/GameProcess.h"
#include "support/PlayedTutorials.h"
#include "support/SaveKey.h"
#include "support/TempFolder.h"

namespace mk {
namespace {

// These are collectible ids, matched against the id field in the save, not amounts.
constexpr int kCoins = 1000000, kGems = 2000000, kEnergy = 3000000;

class ShopScenarioTest : public ::testing::Test {
 public:
  TempFolder dir_;
  std::string key_ = mk::testing::SaveKey();

  // The fixed clock and seed make runs repeatable, and the store approves purchases without delay.
  // The data folder stays the same between calls, so a later call continues from what the earlier
  // one saved.
  GameRun Play(const std::string& script, const std::string& clock = "2027-03-01 10:00:00",
               const std::string& ads = "player") {
    return RunGame({"--headless", "--data-dir", dir_.Path().string(), "--clock", clock, "--seed", "5",
                    "--set", "store.test_policy=approve", "--set", "store.test_delay=0", "--set",
                    "ads.test_policy=" + ads, "--script", "-"},
                   script);
  }

  // A started game edited to `level` with the given wallet.
  void StartAt(int level, int coins, int gems, int energy = 100) {
    // A short first run accepts the consent and leaves a complete save to edit, which avoids
    // building one by hand.
    ASSERT_EQ(Play("run 4\nconsent accept\nrun 4\nquit\n").exitCode, 0);
    GameData data = SaveFile::Decode(engine::ReadFile(dir_ / "data.dat").value(), key_);
    data.Level = level;
    MarkIntroductionsPlayed(data);  // a player of this level has met the merge screen's introductions
    // Amounts are changed on entries the save already has; an id that isn't there is not added.
    for (auto& c : data.collectibles) {
      if (c.id == kCoins) c.amount = coins;
      if (c.id == kGems) c.amount = gems;
      if (c.id == kEnergy) c.amount = energy;
    }
    ASSERT_TRUE(SaveFile::Write(dir_ / "data.dat", data, key_));
    // The backup gets the same data, so the prepared level and wallet hold whichever of the two
    // files is loaded.
    ASSERT_TRUE(SaveFile::Write(dir_ / "dataBackUp.dat", data, key_));
  }

  // Output lines that aren't JSON are expected. With exceptions turned off, parsing them gives a
  // discarded value, which is_object() rejects. Objects with a data field are kept in printed
  // order.
  static std::vector<nlohmann::json> States(const GameRun& run) {
    std::vector<nlohmann::json> out;
    for (const auto& line : run.Lines()) {
      auto json = nlohmann::json::parse(line, nullptr, false);
      if (json.is_object() && json.contains("data")) out.push_back(json);
    }
    return out;
  }
  // Returns -1 for an absent id, so that it can be told apart from an empty wallet.
  static int Amount(const nlohmann::json& state, int id) {
    for (const auto& c : state["data"]["collectibles"]) {
      if (c["id"] == id) return c["amount"];
    }
    return -1;
  }
  // Returns the first object with that name, so a script should print the element once. An empty
  // string means that it wasn't found or has no text.
  static std::string TextOf(const GameRun& run, const std::string& name) {
    for (const auto& line : run.Lines()) {
      auto json = nlohmann::json::parse(line, nullptr, false);
      if (json.is_object() && json.value("name", "") == name) return json.value("text", "");
    }
    return "";
  }
};

constexpr const char* kOpen = "run 8\ntap UIController/TopBar/BtnRuby\nrun 0.5\n";

TEST_F(ShopScenarioTest, TheGemButtonOpensTheShopAndAGemPackIsBoughtThroughTheTestStore) {
  StartAt(6, 500, 20);
  const auto run = Play(std::string(kOpen) +
                        "find ShopPanel/Panel/Content/GemsShop\nfind ShopPanel/Panel/Content/CoinShop\n"
                        "state\ntap ShopPanel/Panel/Content/GemsShop/name_gempack2/BtnBuy\nrun 1\nstate\n"
                        "find RewardPanel\ntap RewardPanel/Panel/BtnClaim\nrun 1\ntap "
                        "ShopPanel/Panel/Tab2\nrun 0.2\nfind ShopPanel/Panel/Content/CoinShop\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  const auto lines = run.Lines();
  // CoinShop is looked up twice in the script, before and after the tap on Tab2. The inactive and
  // the active line therefore come from different moments.
  EXPECT_NE(run.out.find(R"("active":true,"found":true,"path":"ShopPanel/Panel/Content/GemsShop")"),
            std::string::npos);
  EXPECT_NE(run.out.find(R"("active":false,"found":true,"path":"ShopPanel/Panel/Content/CoinShop")"),
            std::string::npos);
  EXPECT_NE(run.out.find(R"("active":true,"found":true,"path":"ShopPanel/Panel/Content/CoinShop")"),
            std::string::npos);
  const auto states = States(run);
  ASSERT_EQ(states.size(), 2u);
  // The second state is printed before BtnClaim is tapped, so the 280 gems come from the purchase
  // and not from claiming the reward.
  EXPECT_EQ(Amount(states[1], kGems), Amount(states[0], kGems) + 280);
  EXPECT_NE(run.out.find(R"("active":true,"found":true,"path":"RewardPanel")"), std::string::npos)
      << "the bought pack is presented";
}

TEST_F(ShopScenarioTest, BoxesCostMoreWithEachOneBoughtAndGemsBuyCoins) {
  StartAt(6, 1000, 60);
  const std::string box = "ShopPanel/Panel/Content/ItemsShop/Box_101_6_1/BtnBuy";
  // Three states split the script: before the boxes, after two boxes, and after the coin pack. The
  // label is printed after the second purchase, so it shows the third box's price.
  const auto run =
      Play(std::string(kOpen) + "tap ShopPanel/Panel/Tab3\nrun 0.2\nstate\n" + "tap " + box +
           "\nrun 0.3\ntap RewardPanel/Panel/BtnClaim\nrun 1\ntap " + box + "\nrun 0.3\nstate\ntree " + box +
           "/Label\n"
           "tap RewardPanel/Panel/BtnClaim\nrun 1\ntap ShopPanel/Panel/Tab2\nrun 0.2\ntap "
           "ShopPanel/Panel/Content/CoinShop/CashPack50/BtnBuy\n"
           "run 0.2\nstate\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  const auto states = States(run);
  ASSERT_EQ(states.size(), 3u);
  // 120 for the first crate, 135 for the second.
  EXPECT_EQ(Amount(states[1], kCoins), Amount(states[0], kCoins) - 120 - 135);
  // The second box hasn't been claimed when this state is printed, so a box enters the queue when
  // it is bought.
  EXPECT_EQ(states[1]["data"]["ListItemInQueue"].size(), states[0]["data"]["ListItemInQueue"].size() + 2);
  EXPECT_EQ(TextOf(run, "Label"), "150");
  EXPECT_EQ(Amount(states[2], kGems), Amount(states[1], kGems) - 50);
  EXPECT_EQ(Amount(states[2], kCoins), Amount(states[1], kCoins) + 1350);

  const auto later =
      Play("run 8\ntap UIController/TopBar/BtnRuby\nrun 0.5\ntap ShopPanel/Panel/Tab3\nrun 0.2\ntree " + box +
           "/Label\nquit\n");
  EXPECT_EQ(TextOf(later, "Label"), "150") << "the count survives a restart";
}

TEST_F(ShopScenarioTest, TheFreeDailySupplyIsTakenOncePerCalendarDay) {
  StartAt(6, 100, 5);
  const std::string free = "ShopPanel/Panel/Content/ItemsShop/DailySupplies0/FreeCrate";
  // The same script serves three runs, each with a state before and after the tap, so the queue's
  // growth tells whether the supply was given.
  const std::string take = std::string(kOpen) + "tap ShopPanel/Panel/Tab3\nrun 0.2\nstate\ntap " + free +
                           "/ClaimBtn\nrun 0.3\nstate\nfind " + free + "/ClaimBtn\nquit\n";
  const auto first = Play(take, "2027-03-01 23:58:00");
  ASSERT_EQ(first.exitCode, 0) << first.err << first.out;
  auto states = States(first);
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[1]["data"]["ListItemInQueue"].size(), states[0]["data"]["ListItemInQueue"].size() + 1);
  EXPECT_NE(first.out.find(R"("active":false,"found":true,"path":")" + free + "/ClaimBtn"),
            std::string::npos);

  // One minute later on the same date the tap gives nothing. The run at 00:01 is just three
  // minutes after the first, so the supply follows the date and not a 24-hour wait.
  const auto sameDay = Play(take, "2027-03-01 23:59:00");
  states = States(sameDay);
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[1]["data"]["ListItemInQueue"].size(), states[0]["data"]["ListItemInQueue"].size());

  const auto nextDay = Play(take, "2027-03-02 00:01:00");
  states = States(nextDay);
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[1]["data"]["ListItemInQueue"].size(), states[0]["data"]["ListItemInQueue"].size() + 1);
}

TEST_F(ShopScenarioTest, AGemOfferSellsItsStockAndKeepsItsSlotsAcrossARestart) {
  StartAt(6, 100, 200);
  const std::string slot = "ShopPanel/Panel/Content/ItemsShop/ItemFreebies/Freebie1";
  const std::string open = std::string(kOpen) + "tap ShopPanel/Panel/Tab3\nrun 0.2\n";
  const auto run =
      Play(open + "tree " + slot + "/AmountLeft\nstate\ntap " + slot + "/BtnGem\nrun 0.3\nstate\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  const int stock = std::stoi(TextOf(run, "AmountLeft"));
  ASSERT_GT(stock, 0);
  const auto states = States(run);
  ASSERT_EQ(states.size(), 2u);
  EXPECT_LT(Amount(states[1], kGems), Amount(states[0], kGems));
  EXPECT_EQ(states[1]["data"]["ListItemInQueue"].size(), states[0]["data"]["ListItemInQueue"].size() + 1);

  // Both runs start at 10:00 on the same day, so no redraw is due. Since the seed is also the
  // same, it is the reduced stock that shows the offer was loaded and not drawn afresh.
  const auto later = Play(open + "tree " + slot + "/AmountLeft\nprefs\nquit\n");
  ASSERT_EQ(later.exitCode, 0) << later.err;
  EXPECT_EQ(TextOf(later, "AmountLeft"), std::to_string(stock - 1)) << "same offers, one fewer in stock";
}

// A paid free-gem video rests the offer through its cooldown, which the wait
// button counts down; once the clock has passed it the offer comes back.
TEST_F(ShopScenarioTest, AFreeGemVideoRestsTheOfferThroughItsCountedDownCooldown) {
  StartAt(6, 100, 5);
  const std::string tile = "ShopPanel/Panel/Content/GemsShop/FreeGem";
  // Used three times in the script: before the video, after it, and after the cooldown. Each use
  // prints the watch button and then the wait button, which gives the six values checked below.
  const std::string buttons = "find " + tile + "/WatchAdsBtn\nfind " + tile + "/WaitBtn\n";
  const auto run = Play(std::string(kOpen) + buttons + "state\ntap " + tile +
                            "/WatchAdsBtn\nrun 12\ntap RewardPanel/Panel/BtnClaim\nrun 1\nstate\n" + buttons +
                            "tree " + tile + "/WaitBtn\nclock +1801\nrun 3\n" + buttons + "quit\n",
                        "2027-03-01 10:00:00", "watch");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  std::vector<bool> active;
  for (const auto& line : run.Lines()) {
    const auto json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_object() && json.contains("found")) active.push_back(json["active"].get<bool>());
  }
  ASSERT_EQ(active.size(), 6u);
  EXPECT_TRUE(active[0] && !active[1]) << "the offer is open before the video";
  EXPECT_TRUE(!active[2] && active[3]) << "the video rests it";
  EXPECT_TRUE(active[4] && !active[5]) << "the passed cooldown brings it back";
  const auto states = States(run);
  ASSERT_EQ(states.size(), 2u);
  // A lower bound, so gems gained from elsewhere during the long run don't fail the check.
  EXPECT_GE(Amount(states[1], kGems), Amount(states[0], kGems) + 5) << "the video paid its gems";
  // The text is cut after the tens of seconds, so 00:29:50 to 00:29:59 all match. The script later
  // jumps 1801 seconds, one more than the half hour.
  EXPECT_NE(run.out.find(R"("text":"00:29:5)"), std::string::npos)
      << "the wait button counts the half hour down";
}

TEST_F(ShopScenarioTest, TheRestaurantMenuHoldsTheRemoveAdsAndCrossPromotionIcons) {
  StartAt(6, 100, 5);
  const auto run = Play(
      "run 8\ngoto Decoration\nrun 5\nfind UIController/AniRight/Content/RemoveAdsIcon\n"
      "find UIController/AniRight/Content/PimAdsIcon\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The match starts at the found field, so the icons may be active or not; what is checked is
  // that they exist in the menu.
  EXPECT_NE(run.out.find(R"("found":true,"path":"UIController/AniRight/Content/RemoveAdsIcon")"),
            std::string::npos);
  EXPECT_NE(run.out.find(R"("found":true,"path":"UIController/AniRight/Content/PimAdsIcon")"),
            std::string::npos);
}

TEST_F(ShopScenarioTest, EnergyForGemsDoublesInPriceAndTheExchangeTurnsGemsIntoCoins) {
  StartAt(6, 100, 40, 10);
  const auto run = Play(
      "run 8\nstate\ntap UIController/TopBar/BtnEnergy\nrun 0.3\ntree BuyEnergyPanel/Panel/BtnGem/TxtGem\n"
      "tap BuyEnergyPanel/Panel/BtnGem\nrun 1\ntap RewardPanel/Panel/BtnClaim\nrun 1\n"
      "tap UIController/TopBar/BtnEnergy\nrun 0.3\ntree BuyEnergyPanel/Panel/BtnGem/TxtGem\n"
      "tap BuyEnergyPanel/Panel/BtnGem\nrun 1\nstate\n"
      "tap RewardPanel/Panel/BtnClaim\nrun 1\ntap UIController/TopBar/BtnGold\nrun 0.3\n"
      "tap CashExchangePanel/Panel/BtnConvert\nrun 0.2\nstate\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  const auto states = States(run);
  ASSERT_EQ(states.size(), 3u);
  EXPECT_NE(run.out.find(R"("text":"x5")"), std::string::npos);
  EXPECT_NE(run.out.find(R"("text":"x10")"), std::string::npos);
  // The first refill costs 5 gems and the second 10, so 40 gems become 25. Each adds 100 energy,
  // and the second counts although its reward panel is still open when the state is printed.
  EXPECT_EQ(Amount(states[1], kGems), Amount(states[0], kGems) - 15);
  EXPECT_EQ(Amount(states[1], kEnergy), Amount(states[0], kEnergy) + 200);
  EXPECT_EQ(states[1]["data"]["BuyEnergyByGem"], 2);
  // The slider starts at one gem.
  EXPECT_EQ(Amount(states[2], kGems), Amount(states[1], kGems) - 1);
  EXPECT_EQ(Amount(states[2], kCoins), Amount(states[1], kCoins) + 25);
}

}  // namespace
}  // namespace mk
