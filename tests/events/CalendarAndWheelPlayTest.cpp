// The real game, headless, over a save at level 10: the restaurant opens the
// daily calendar on the first arrival of a day and not again that day, the
// lucky wheel's coin spin takes its price and grants its prize once across a
// restart, a prize won just before a kill is still there at the next start,
// and a kill around the calendar's take never pays a day twice or loses it.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "core/data/GameData.h"
#include "core/store/DataController.h"
#include "events/EventPlayFixture.h"
#include "platform/AtomicFile.h"
#include "support/GameProcess.h"
#include "support/KillRounds.h"
#include "support/TempFolder.h"
#include "support/TestOutput.h"

namespace mk {
namespace {

using testing::kData;
using testing::Outcome;
using testing::Pref;

// The restaurant's menu, the calendar and the wheel by path.
constexpr const char* kCalendar = "DailyRewardPanel";
constexpr const char* kSpinButton = "UIController/AniRight/Content/BtnSpin";
constexpr const char* kTake = "SpinPanel/Panel/RewardLayer/Content/BtnTake";

// Closes whatever the restaurant opened on arrival (the calendar, the shop).
constexpr const char* kCloseArrivalPopups = "key escape\nrun 1\nkey escape\nrun 1\nkey escape\nrun 1\n";

// An int preference as the game's store holds it, read while the game may
// still run (the store is in WAL mode, so a reader never blocks it).
std::optional<int> StoredInt(const std::filesystem::path& dir, const char* key) {
  sqlite3* db = nullptr;
  std::optional<int> out;
  if (sqlite3_open_v2((dir / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = ?", -1, &stmt, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(stmt) == SQLITE_ROW) out = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return out;
}

class CalendarAndWheelPlayTest : public testing::EventPlayTest {
 public:
  Outcome Run(const std::string& script, const std::string& ads = "none") {
    return EventPlayTest::Run(script, {"--set", "ads.test_policy=" + ads});
  }
  // A new game moved to level 10 with coins to spend and the opening followed.
  void SaveAtLevel10(int gold) {
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    ASSERT_NO_FATAL_FAILURE(EditSave([gold](GameData& data) {
      data.Level = 10;
      // The opening and the passes' introductions are behind this player.
      for (const char* done : {"3_1_3", "ShowEventPass2", "ShowEventPass"}) data.Tutorials.push_back(done);
      for (auto& c : data.collectibles)
        if (c.id == DataController::COIN_ID) c.amount = gold;
    }));
    // So is the starter offer, which the restaurant opens by itself at a start.
    EditPrefs([](engine::PreferenceStore& prefs) { prefs.SetInt("com.marigold.kitchen.starter1", 1); });
  }
  int Gold(const nlohmann::json& state) {
    for (const auto& c : state["data"]["collectibles"])
      if (c["id"] == DataController::COIN_ID) return c["amount"].get<int>();
    return -1;
  }
};

bool Shows(const nlohmann::json& popupsLine, const std::string& name) {
  for (const auto& p : popupsLine["popups"])
    if (p == name) return true;
  return false;
}

TEST_F(CalendarAndWheelPlayTest, TheCalendarOpensOnTheFirstArrivalOfEachDayAndTakesOneDay) {
  SaveAtLevel10(500);
  const auto shot = (TestOutputFolder() / "daily-reward-calendar.png").string();
  const std::string away = "goto Merge\nrun 4\ngoto Decoration\nrun 3\npopups\n";
  const auto out =
      Run("run 8\npopups\nscenes\n" + away + away + "clock set \"2027-03-02 09:00:00\"\n" + away + "shot " +
          shot + "\nstate\ntap DailyRewardPanel/Panel/ClaimNo\nrun 3\nstate\nprefs\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.Errors();
  const auto popups = out.With("popups");
  ASSERT_EQ(popups.size(), 4u) << out.Errors();
  const bool firstInRestaurant = out.With("scenes")[0]["active"] == "Decoration";
  const int shownOnDay1 = (firstInRestaurant && Shows(popups[0], kCalendar)) + Shows(popups[1], kCalendar) +
                          Shows(popups[2], kCalendar);
  EXPECT_EQ(shownOnDay1, 1) << "the first arrival in the restaurant that day, and only that one";
  EXPECT_TRUE(Shows(popups[3], kCalendar)) << "the next day it opens again";
  const auto states = out.With("data");
  ASSERT_EQ(states.size(), 2u);
  const auto day1 = nlohmann::json::parse(engine::ReadFile(kData / "item_daily_reward_data.json").value())[0];
  ASSERT_EQ(day1["Rewards"][0]["Key"], "Coin");
  EXPECT_EQ(Gold(states[1]) - Gold(states[0]), std::stoi(day1["Rewards"][0]["Value"].get<std::string>()));
  const auto prefs = out.With("prefs");
  ASSERT_EQ(prefs.size(), 1u);
  EXPECT_EQ(Pref(prefs[0], "DayDayClaimDailyReward"), 1);
  EXPECT_EQ(Pref(prefs[0], "DateChangeDailyReward"), "2027/03/02");
}

// A doubled take through a video: paid only when the video pays; a video
// closed unpaid gives the take buttons back and the day stays to take.
TEST_F(CalendarAndWheelPlayTest, TheDoubledTakeNeedsAVideoThatPays) {
  struct Case {
    const char* policy;
    int times;
    int dayClaim;
    bool buttonsBack;
  };
  const Case cases[] = {{"watch", 2, 1, false}, {"skip", 0, 0, true}, {"fail", 0, 0, true}};
  const auto day1 = nlohmann::json::parse(engine::ReadFile(kData / "item_daily_reward_data.json").value())[0];
  const int coins = std::stoi(day1["Rewards"][0]["Value"].get<std::string>());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.policy);
    std::filesystem::remove_all(dir_.Path());
    std::filesystem::create_directories(dir_.Path());
    SaveAtLevel10(500);
    const auto out =
        Run("run 8\nclock set \"2027-03-02 09:00:00\"\ngoto Merge\nrun 4\ngoto Decoration\nrun 3\n"
            "state\ntap DailyRewardPanel/Panel/ClaimAds\nrun 12\nfind DailyRewardPanel/Panel/ClaimNo\n"
            "state\nprefs\nquit\n",
            c.policy);
    ASSERT_EQ(out.exitCode, 0) << out.Errors();
    const auto states = out.With("data");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(Gold(states[1]) - Gold(states[0]), c.times * coins);
    const auto prefs = out.With("prefs");
    ASSERT_EQ(prefs.size(), 1u);
    EXPECT_EQ(Pref(prefs[0], "DayDayClaimDailyReward").is_null()
                  ? 0
                  : Pref(prefs[0], "DayDayClaimDailyReward").get<int>(),
              c.dayClaim);
    if (c.buttonsBack) {
      EXPECT_TRUE(out.With("found")[0]["active"]) << "the day can still be taken";
    }
  }
}

// A video spin starts the cool-down that the HUD button counts down; once
// it has run out, from the clock, the button shows a spin is ready again.
TEST_F(CalendarAndWheelPlayTest, AVideoSpinStartsTheCoolDownTheHudCountsDown) {
  SaveAtLevel10(500);
  const auto shot = (TestOutputFolder() / "lucky-spin-cooldown.png").string();
  const std::string hud = std::string(kSpinButton) + "/GoAdsCountDown";
  const auto out =
      Run(std::string("run 8\ngoto Decoration\nrun 3\n") + kCloseArrivalPopups + "tap " + kSpinButton +
              "\nrun 1\ntap SpinPanel/Panel/BtnSpinFree\nrun 4\ntap " + kTake +
              "\nrun 1\n"
              "tap SpinPanel/Panel/BtnSpinByAds\nrun 12\nfind SpinPanel/Panel/RewardLayer\ntap " +
              kTake + "\nrun 1\nshot " + shot + "\nprefs\ntap SpinPanel/Panel/BtnClose\nrun 1\nfind " + hud +
              "\nclock +1801\nrun 2\nfind " + hud + "\nquit\n",
          "watch");
  ASSERT_EQ(out.exitCode, 0) << out.Errors();
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 3u);
  EXPECT_TRUE(finds[0]["active"]) << "the video paid for a spin";
  EXPECT_TRUE(finds[1]["active"]) << "the cool-down shows on the HUD button";
  EXPECT_FALSE(finds[2]["active"]) << "and is gone once the clock has passed it";
  const auto prefs = out.With("prefs");
  ASSERT_EQ(prefs.size(), 1u);
  EXPECT_EQ(Pref(prefs[0], "IsFree_Spin"), 1);
  EXPECT_GT(std::stod(Pref(prefs[0], "AdsTimeStamp_Spin").get<std::string>()), 0.0);
  EXPECT_EQ(Pref(prefs[0], "PendingReward_Spin"), 0);
}

// The back key closes the wheel through the event panels' close; its first
// close is stored once, and a later one closes the same way.
TEST_F(CalendarAndWheelPlayTest, TheWheelsFirstCloseIsStoredOnce) {
  SaveAtLevel10(500);
  const std::string open = std::string("tap ") + kSpinButton + "\nrun 1\nfind SpinPanel\n";
  const auto out = Run(std::string("run 8\ngoto Decoration\nrun 3\n") + kCloseArrivalPopups + "prefs\n" +
                       open + "key escape\nrun 1\nfind SpinPanel\nprefs\n" + open +
                       "key escape\nrun 1\nfind SpinPanel\nprefs\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.Errors();
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 4u);
  EXPECT_TRUE(finds[0]["active"]);
  EXPECT_FALSE(finds[1]["active"]) << "the back key closes the wheel";
  EXPECT_TRUE(finds[2]["active"]);
  EXPECT_FALSE(finds[3]["active"]) << "and closes it again";
  const auto prefs = out.With("prefs");
  ASSERT_EQ(prefs.size(), 3u);
  EXPECT_TRUE(Pref(prefs[0], "HasClickCloseSpinFirstTime").is_null());
  EXPECT_EQ(Pref(prefs[1], "HasClickCloseSpinFirstTime"), 1);
  EXPECT_EQ(Pref(prefs[2], "HasClickCloseSpinFirstTime"), 1);
}

// The calendar's own close button is its close: the first use is stored, and
// the restaurant's arrival goes on as after the back key.
TEST_F(CalendarAndWheelPlayTest, TheCalendarsCloseButtonStoresItsFirstClose) {
  SaveAtLevel10(500);
  const auto out = Run(
      "run 8\nclock set \"2027-03-02 09:00:00\"\ngoto Merge\nrun 4\ngoto Decoration\nrun 3\npopups\nprefs\n"
      "tap DailyRewardPanel/Panel/BtnClose\nrun 1\nfind DailyRewardPanel\nprefs\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.Errors();
  const auto popups = out.With("popups");
  ASSERT_EQ(popups.size(), 1u);
  ASSERT_TRUE(Shows(popups[0], kCalendar)) << "the first arrival of a new day opens the calendar";
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 1u);
  EXPECT_FALSE(finds[0].value("active", false)) << "the close button closes it";
  const auto prefs = out.With("prefs");
  ASSERT_EQ(prefs.size(), 2u);
  EXPECT_TRUE(Pref(prefs[0], "HasClickCloseDailyRewardFirstTime").is_null());
  EXPECT_EQ(Pref(prefs[1], "HasClickCloseDailyRewardFirstTime"), 1);
}

nlohmann::json Wallet(const nlohmann::json& state) {
  return {state["data"]["collectibles"], state["data"]["ListItemInQueue"].size()};
}

TEST_F(CalendarAndWheelPlayTest, ACoinSpinTakesItsPriceAndGrantsItsPrizeOnceAcrossARestart) {
  SaveAtLevel10(5000);
  const auto shot = (TestOutputFolder() / "lucky-spin-wheel.png").string();
  const auto layerShot = (TestOutputFolder() / "lucky-spin-prize.png").string();
  const auto out = Run(std::string("run 8\ngoto Decoration\nrun 3\n") + kCloseArrivalPopups + "tap " +
                       kSpinButton + "\nrun 1\nshot " + shot +
                       "\nstate\ntap SpinPanel/Panel/BtnSpinByCoin\nrun 1\n"
                       "find SpinPanel/Panel/RewardLayer\nrun 4\nfind SpinPanel/Panel/RewardLayer\nshot " +
                       layerShot + "\nstate\nprefs\ntap " + kTake +
                       "\nrun 1\nstate\nrestart\nrun 8\nstate\nprefs\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.Errors();
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 2u);
  EXPECT_FALSE(finds[0]["active"]) << "the wheel turns before the prize shows";
  EXPECT_TRUE(finds[1]["active"]) << "the prize shows when the wheel stops";
  const auto states = out.With("data");
  ASSERT_EQ(states.size(), 4u);
  EXPECT_EQ(Gold(states[1]), Gold(states[0]) - 200) << "the first coin spin of the day costs 200";
  EXPECT_NE(Wallet(states[2]), Wallet(states[1])) << "taking the prize grants it";
  EXPECT_EQ(Wallet(states[3]), Wallet(states[2])) << "once, and the restart keeps it";
  const auto prefs = out.With("prefs");
  ASSERT_EQ(prefs.size(), 2u);
  EXPECT_EQ(Pref(prefs[0], "CurrentCoin_Spin"), 400);
  EXPECT_GE(Pref(prefs[0], "PendingReward_Spin").get<int>(), 1) << "the prize is kept until taken";
  EXPECT_EQ(Pref(prefs[1], "PendingReward_Spin"), 0);
  EXPECT_EQ(Pref(prefs[1], "CurrentCoin_Spin"), 400);
}

TEST_F(CalendarAndWheelPlayTest, APrizeWonJustBeforeAKillComesBackAtTheNextStart) {
  SaveAtLevel10(5000);
  const auto script = dir_ / "spin.txt";
  {
    std::ofstream file(script);
    file << "run 8\ngoto Decoration\nrun 3\n"
         << kCloseArrivalPopups << "tap " << kSpinButton
         << "\nrun 1\ntap SpinPanel/Panel/BtnSpinFree\nrun 6\nrun 100000\n";
  }
  auto args = Args();
  args.insert(args.end(), {"--script", script.string()});
  const pid_t pid = SpawnGame(args);
  ASSERT_GT(pid, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (StoredInt(dir_.Path(), "PendingReward_Spin").value_or(0) < 1 &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  KillGame(pid);
  const int won = StoredInt(dir_.Path(), "PendingReward_Spin").value_or(0);
  ASSERT_GE(won, 1) << "the spin was not paid within a minute";

  const auto out =
      Run(std::string("run 8\ngoto Decoration\nrun 3\nfind SpinPanel/Panel/RewardLayer\nstate\ntap ") +
          kTake + "\nrun 1\nstate\nprefs\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.Errors();
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 1u);
  EXPECT_TRUE(finds[0]["active"]) << "the restaurant reopens the wheel on the prize";
  const auto states = out.With("data");
  ASSERT_EQ(states.size(), 2u);
  EXPECT_NE(Wallet(states[1]), Wallet(states[0])) << "and taking it grants it";
  const auto prefs = out.With("prefs");
  ASSERT_EQ(prefs.size(), 1u);
  EXPECT_EQ(Pref(prefs[0], "PendingReward_Spin"), 0);
  EXPECT_EQ(Pref(prefs[0], "IsFree_Spin"), 1) << "the free spin stays used";
}

// The take is killed at moments around it: every next start has either the
// day unpaid and still to take, or paid once and recorded, and no claim left
// half done in the save.
TEST_F(CalendarAndWheelPlayTest, AKillAroundTheDaysTakeNeverPaysItTwiceOrLosesIt) {
  SaveAtLevel10(500);
  const int gold0 = 500;
  const auto day1 = nlohmann::json::parse(engine::ReadFile(kData / "item_daily_reward_data.json").value())[0];
  const int coins = std::stoi(day1["Rewards"][0]["Value"].get<std::string>());
  TempFolder snapshot;
  std::filesystem::copy(
      dir_.Path(), snapshot.Path(),
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  const std::string take =
      "run 8\nclock set \"2027-03-02 09:00:00\"\ngoto Merge\nrun 4\ngoto Decoration\nrun 3\n"
      "tap DailyRewardPanel/Panel/ClaimNo\n";
  const auto scriptFile = snapshot.Path().parent_path() / (snapshot.Path().filename().string() + "-take.txt");
  {
    std::ofstream f(scriptFile);
    f << take << "run 30\nquit\n";
  }
  const auto full = Run(take + "run 2\nstate\nquit\n");
  ASSERT_EQ(full.exitCode, 0) << full.Errors();
  ASSERT_EQ(Gold(full.With("data")[0]), gold0 + coins) << "a take left alone pays the day";
  // When the take is stored on this machine now: the kills spread around it.
  const auto Restore = [&] {
    std::filesystem::remove_all(dir_.Path());
    std::filesystem::copy(snapshot.Path(), dir_.Path(), std::filesystem::copy_options::recursive);
  };
  const auto Spawn = [&] {
    auto args = Args();
    args.insert(args.end(), {"--script", scriptFile.string()});
    return SpawnGame(args);
  };
  Restore();
  const auto begin = std::chrono::steady_clock::now();
  const pid_t timed = Spawn();
  ASSERT_GT(timed, 0);
  const auto deadline = begin + std::chrono::seconds(60);
  while (StoredInt(dir_.Path(), "DayDayClaimDailyReward").value_or(0) < 1 &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const int takeMs = MillisSince(begin);
  KillGame(timed);
  ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the take was not stored within a minute";
  // The kills move until some land before the take is stored and some after.
  const KillPlan plan{.rounds = KillRoundCount(8, 3),
                      .seed = 29,
                      .window = {takeMs * 3 / 4, takeMs + 30},
                      .laterMs = takeMs / 4,
                      .earlierMs = takeMs / 4};
  const auto check = [&](KillRound& round) {
    const auto after = Run("run 8\nstate\nprefs\nquit\n");
    ASSERT_EQ(after.exitCode, 0) << after.Errors();
    const auto state = after.With("data");
    const auto prefs = after.With("prefs");
    ASSERT_EQ(state.size(), 1u);
    ASSERT_EQ(prefs.size(), 1u);
    const auto taken = Pref(prefs[0], "DayDayClaimDailyReward");
    round.news = !taken.is_null() && taken.get<int>() == 1;
    EXPECT_EQ(Gold(state[0]), round.news ? gold0 + coins : gold0) << "paid exactly when recorded";
    EXPECT_TRUE(state[0]["data"]["EventClaims"].empty()) << "no claim left half done";
    AimAroundTheMoment(round);
  };
  const auto start = [&] {
    Restore();
    return Spawn();
  };
  int paidRounds = 0;
  ASSERT_NO_FATAL_FAILURE(paidRounds = KillRounds(plan, start, check));
  std::filesystem::remove(scriptFile);
  ExpectKillsOnBothSides(paidRounds, plan.rounds, "the take");
}

}  // namespace
}  // namespace mk
