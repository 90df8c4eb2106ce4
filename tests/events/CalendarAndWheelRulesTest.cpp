// The daily reward calendar's and the lucky wheel's rules over the built-in
// tables, on a fixed clock and seed: new days, the cycle and its chests, the
// wheel's price ladder, its prizes, the video cool-down and prizes kept across
// a stop.

#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "core/registry/ResourceHelper.h"
#include "core/store/StoreFixture.h"
#include "events/common/EventProgressStore.h"
#include "events/common/EventRewardRows.h"
#include "events/daily_reward/DailyRewardEventServices.h"
#include "events/spin/SpinEventServices.h"

namespace mk {

// Declared in mk and not in the unnamed namespace below, because comparing two vectors of rewards
// finds this operator only through argument-dependent lookup.
bool operator==(const RewardEntry& a, const RewardEntry& b) { return a.id == b.id && a.amount == b.amount; }

namespace {

using namespace std::chrono;

// A snapshot of the balances a reward can change. Tests take one before and one after an action
// and compare the difference with the expected gain, so the starting balances do not matter.
struct Wallet {
  int coins = 0, gems = 0, energy = 0;
  std::size_t queued = 0;
  bool operator==(const Wallet&) const = default;
  // A falling balance gives a negative number, but queued is unsigned and would wrap around if the
  // queue became shorter.
  Wallet operator-(const Wallet& o) const {
    return {coins - o.coins, gems - o.gems, energy - o.energy, queued - o.queued};
  }
  Wallet Times(int k) const { return {coins * k, gems * k, energy * k, queued * k}; }
};

class CalendarAndWheelTest : public testing::StoreFixture {
 public:
  // The gold covers the dearest run of spins in these tests, 200 + 400 + 800 + 1600 + 1600 = 4600
  // coins.
  CalendarAndWheelTest() : data_(Loaded()) {
    data_.gameData->Level = 10;
    data_.SetGold(100000);
    data_.SetEnergy(0);
  }
  // Reads through data_, the controller of the first load. Tests that call Loaded() again build
  // their snapshots from the reference it returns.
  Wallet Now_() {
    return {data_.Gold(), data_.Gem(), data_.Energy(), data_.gameData->ListItemInQueue.size()};
  }
  // The calendar date's time since the epoch is taken directly as local time, so no zone
  // conversion can move it to a neighbouring date.
  void SetDay(int year, int month, int day, int hour = 10) {
    clock_.SetLocal(engine::LocalClock::LocalTime{
        sys_days{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                 std::chrono::day{static_cast<unsigned>(day)}}
            .time_since_epoch() +
        hours{hour}});
  }
  // What a reward list should add, with value items converted through the value tables.
  Wallet Expected(const std::vector<RewardEntry>& rewards, int times) {
    Wallet w;
    const auto& r = *ResourceHelper::Instance();
    // An id such as "204_3" is worth coins: its last character, 3, is looked up in GoldItem and
    // the result multiplied by the amount and by times. Only that one digit is read, so a level of
    // two digits would be looked up wrongly by this helper.
    for (const auto& e : rewards) {
      const int n = e.amount * times;
      if (e.id == "Coin")
        w.coins += n;
      else if (e.id == "Gem")
        w.gems += n;
      else if (e.id == "Energy")
        w.energy += n;
      else if (e.id.rfind("204_", 0) == 0)
        w.coins += n * ResourceHelper::ValueAt(r.GoldItem, e.id.back() - '0');
      else if (e.id.rfind("202_", 0) == 0)
        w.energy += n * ResourceHelper::ValueAt(r.EnergyItem, e.id.back() - '0');
      else if (e.id.rfind("206_", 0) == 0)
        w.gems += n * ResourceHelper::ValueAt(r.GemItem, e.id.back() - '0');
      else
        w.queued += static_cast<std::size_t>(n);  // board items, unlimited energy among them
    }
    return w;
  }
  DataController& data_;
};

// --- calendar ---------------------------------------------------------------

TEST_F(CalendarAndWheelTest, TheCalendarIsDueOncePerLocalDateEvenOnTheSameDayNumberAMonthLater) {
  EXPECT_TRUE(DailyRewardCalendar::IsDue()) << "never opened";
  DataWrapperDailyReward::MarkOpenedToday();
  // Only the day number is read here, and it is 1. The 1 April case below has the same number and
  // must still be due, so the month has to count as well.
  EXPECT_EQ(DataWrapperDailyReward::DayChangeDailyReward(), 1);
  struct Case {
    int month, day, hour;
    bool due;
  };
  // Midnight on 2 March is due although less than a day has gone by since the opening at the
  // start.
  const Case cases[] = {{3, 1, 23, false}, {3, 2, 0, true}, {4, 1, 10, true}, {3, 1, 0, false}};
  for (const auto& c : cases) {
    // The loop does not mark any opening, so each case is measured against 1 March, and going back
    // to that date at the end is not due.
    SetDay(2027, c.month, c.day, c.hour);
    EXPECT_EQ(DailyRewardCalendar::IsDue(), c.due) << c.month << "/" << c.day << " " << c.hour << "h";
  }
}

TEST_F(CalendarAndWheelTest, TheCycleGrantsEachDayOncePaysItsChestsAndWrapsAfterTheLastDay) {
  ASSERT_TRUE(DailyRewardCalendar::Usable());
  // Maps the number of days taken to the reward row of the chest earned then. Rows 0 to 27 are the
  // days and rows 28 to 31 the chests; the last chest comes after six more days, not seven,
  // because the cycle ends at 28.
  const std::map<int, int> chests = {{8, 28}, {15, 29}, {22, 30}, {28, 31}};
  for (int day = 0; day < 28; ++day) {
    EXPECT_EQ(DailyRewardCalendar::Week(day), std::min(day / 7, 3)) << day;
    const int times = day % 5 == 0 ? 2 : 1;  // now and then doubled by a video
    const Wallet before = Now_();
    const auto rewards = DailyRewardCalendar::TakeDay(times);
    // The returned list is the plain table row even when the day was doubled. The factor shows
    // only in the wallet.
    EXPECT_EQ(rewards, ItemEventDailyRewardDataController::GetItemEventDailyRewardReward(day));
    EXPECT_EQ(Now_() - before, Expected(rewards, times)) << "day " << day + 1;
    EXPECT_EQ(DataWrapperDailyReward::DayClaim(), day + 1) << "a doubled day still moves one day";
    const auto chest = chests.find(day + 1);
    // The chest falls due as the count reaches its day: taking index 7 makes the count 8 and
    // leaves row 28 pending. With no chest waiting the value is -1.
    EXPECT_EQ(DataWrapperDailyReward::PendingChest(), chest == chests.end() ? -1 : chest->second) << day + 1;
    if (chest != chests.end()) {
      // Taken after the day's own reward, so the difference holds the chest alone. It is compared
      // again after the refused second take to show that nothing more was added.
      const Wallet beforeChest = Now_();
      EXPECT_TRUE(DailyRewardCalendar::TakeChest(1));
      EXPECT_EQ(
          Now_() - beforeChest,
          Expected(ItemEventDailyRewardDataController::GetItemEventDailyRewardReward(chest->second), 1));
      EXPECT_FALSE(DailyRewardCalendar::TakeChest(1)) << "a chest pays once";
      EXPECT_EQ(
          Now_() - beforeChest,
          Expected(ItemEventDailyRewardDataController::GetItemEventDailyRewardReward(chest->second), 1));
    }
  }
  // The count stands at 28 here, one past the last index. BeginView is called before the next
  // take, which then pays row 0 and leaves the count at 1.
  EXPECT_EQ(DailyRewardCalendar::BeginView(), 0) << "the opening after day 28 starts again";
  const auto rewards = DailyRewardCalendar::TakeDay(1);
  EXPECT_EQ(rewards, ItemEventDailyRewardDataController::GetItemEventDailyRewardReward(0));
  EXPECT_EQ(DataWrapperDailyReward::DayClaim(), 1);
}

TEST_F(CalendarAndWheelTest, AChestWonBeforeAStopIsStillThereToTakeDoubled) {
  // Writing seven claimed days straight into the store saves taking them one by one. The next take
  // is index 7, which brings the count to 8 and earns the first chest.
  EventProgressStore::SetInt("DayDayClaimDailyReward", 7);
  DailyRewardCalendar::TakeDay(1);
  ASSERT_EQ(DataWrapperDailyReward::PendingChest(), 28);
  // Loading a second time over the same folder plays the part of a restart, so the pending chest
  // has to come from what was stored.
  auto& again = Loaded();
  again.gameData->Level = 10;
  const Wallet before = {again.Gold(), again.Gem(), again.Energy(), again.gameData->ListItemInQueue.size()};
  EXPECT_TRUE(DailyRewardCalendar::TakeChest(2));
  const Wallet after = {again.Gold(), again.Gem(), again.Energy(), again.gameData->ListItemInQueue.size()};
  EXPECT_EQ(after - before,
            Expected(ItemEventDailyRewardDataController::GetItemEventDailyRewardReward(28), 2));
}

TEST(EventRewardRowsTest, ShortOrBrokenTablesAreRefusedAndRowsReadSafely) {
  // Builds a table row with a single reward. The value is passed as text, the form in which the
  // accepted rows carry their numbers.
  const auto row = [](const char* key, nlohmann::json value) {
    return nlohmann::json{{"Rewards", nlohmann::json::array({{{"Key", key}, {"Value", value}}})}};
  };
  const nlohmann::json good = nlohmann::json::array({row("Coin", "5"), row("Gem", "2")});
  const std::map<std::string, nlohmann::json> refused = {
      {"empty", nlohmann::json::array()},
      {"one row", nlohmann::json::array({row("Coin", "5")})},
      {"an object", nlohmann::json::object()},
      {"a row without rewards", nlohmann::json::array({row("Coin", "5"), nlohmann::json::object()})},
      {"a value that is no number", nlohmann::json::array({row("Coin", "5"), row("Gem", "lots")})},
      {"a negative value", nlohmann::json::array({row("Coin", "5"), row("Gem", "-3")})},
  };
  // Limits answers with an empty string when the table is usable and with some text when it is
  // refused. The 2 is the number of rows asked for, so a single row is too short.
  EXPECT_EQ(EventRewardRows::Limits(good, 2), "");
  for (const auto& [name, table] : refused) EXPECT_NE(EventRewardRows::Limits(table, 2), "") << name;
  // Index 2 is one past the end. An index outside the table on either side gives an empty list
  // instead of an exception.
  EXPECT_TRUE(EventRewardRows::At(good, 2).empty());
  EXPECT_TRUE(EventRewardRows::At(good, -1).empty());
  EXPECT_EQ(EventRewardRows::At(good, 1), (std::vector<RewardEntry>{{"Gem", 2}}));
}

// --- wheel ------------------------------------------------------------------

TEST_F(CalendarAndWheelTest, CoinSpinsClimbThePriceLadderUntilTheNextDay) {
  EventSpinDataController::SetupDataWhenOpen();
  ASSERT_EQ(EventSpinDataController::GetMinCoinPrice(), 200);
  ASSERT_EQ(EventSpinDataController::GetMaxCoinPrice(), 1000);
  // The price doubles after each coin spin. 800 is still below the maximum of 1000 and doubles
  // once more, so the ladder settles at 1600, above that maximum.
  for (int price : {200, 400, 800, 1600, 1600}) {
    EXPECT_EQ(DataWrapperSpin::CurrentCoin(), price);
    const int gold = data_.Gold();
    ASSERT_GE(SpinWheel::Pay(TypeSpinState::coin, false), 0);
    EXPECT_EQ(data_.Gold(), gold - price);
    // Pay refuses while a prize is waiting, so it must be taken before the next step. The gold is
    // checked before this, because the prize itself may be coins.
    SpinWheel::TakePending(1);
  }
  // One coin short of the price of 1600. The refusal must leave the balance untouched.
  data_.SetGold(1599);
  EXPECT_EQ(SpinWheel::Pay(TypeSpinState::coin, false), -1) << "too few coins";
  EXPECT_EQ(data_.Gold(), 1599);
  EXPECT_TRUE(DataWrapperSpin::IsFreeSpin());
  SetDay(2027, 3, 1, 23);
  EventSpinDataController::SetupDataWhenOpen();
  EXPECT_EQ(DataWrapperSpin::CurrentCoin(), 1600) << "the same day keeps its price";
  SetDay(2027, 4, 1, 0);
  EventSpinDataController::SetupDataWhenOpen();
  EXPECT_EQ(DataWrapperSpin::CurrentCoin(), 200) << "a month later on the same day number is a new day";
}

TEST_F(CalendarAndWheelTest, ASeededSpinGrantsItsSegmentOnceAndTwiceOnlyWhenDoubled) {
  EventSpinDataController::SetupDataWhenOpen();
  // The seed has to be set before Pay, since that is where the segment is drawn.
  engine::Random::InitState(11);
  const int index = SpinWheel::Pay(TypeSpinState::nothing, true);
  ASSERT_GE(index, 0);
  EXPECT_FALSE(DataWrapperSpin::IsFreeSpin());
  EXPECT_EQ(SpinWheel::Pay(TypeSpinState::nothing, true), -1) << "one free spin a day";
  EXPECT_EQ(SpinWheel::Pay(TypeSpinState::coin, false), -1) << "no new spin while a prize waits";
  const auto segment = ItemEventSpinDataController::GetItemEventSpinReward(index);
  // Taken after the payment, so the difference shows what the prize adds. Pay only stores the
  // segment, and the wallet changes in TakePending.
  const Wallet before = Now_();
  EXPECT_EQ(SpinWheel::TakePending(1), segment);
  EXPECT_EQ(Now_() - before, Expected(segment, 1));
  EXPECT_TRUE(SpinWheel::TakePending(1).empty()) << "a prize is granted once";
  EXPECT_EQ(Now_() - before, Expected(segment, 1));

  // The new date brings the free spin back, and seeding again repeats the draw, so the doubled
  // prize can be held against the same segment.
  SetDay(2027, 3, 2);
  EventSpinDataController::SetupDataWhenOpen();
  engine::Random::InitState(11);
  ASSERT_EQ(SpinWheel::Pay(TypeSpinState::nothing, true), index) << "the same seed draws the same segment";
  const Wallet second = Now_();
  SpinWheel::TakePending(2);
  EXPECT_EQ(Now_() - second, Expected(segment, 2));
}

TEST_F(CalendarAndWheelTest, TheVideoCoolDownIsReadFromTheClock) {
  EventSpinDataController::SetupDataWhenOpen();
  const double cooldown = EventSpinDataController::GetCountDownAds();
  ASSERT_GT(cooldown, 0);
  ASSERT_GE(SpinWheel::Pay(TypeSpinState::ads, false), 0);
  // Clears the waiting prize, so that the refusal below comes from the cool-down and not from the
  // prize.
  SpinWheel::TakePending(1);
  EXPECT_DOUBLE_EQ(EventSpinDataController::CountDownAdsLeft(), cooldown);
  EXPECT_EQ(SpinWheel::Pay(TypeSpinState::ads, false), -1) << "not during the cool-down";
  // A clock set back two hours shows the full cool-down and not more, and a long pause shows 0,
  // not a negative rest. The map is walked in key order, so 27200 seconds comes last and leaves
  // the clock there for the final spin.
  const std::map<int, double> after = {{600, cooldown - 600}, {-7200, cooldown}, {7200 + 20000, 0}};
  for (const auto& [seconds, left] : after) {
    clock_.SetLocal(StartTime() + std::chrono::seconds{seconds});
    EXPECT_DOUBLE_EQ(EventSpinDataController::CountDownAdsLeft(), left) << seconds;
  }
  EXPECT_GE(SpinWheel::Pay(TypeSpinState::ads, false), 0) << "a video spin after a long pause";
}

TEST_F(CalendarAndWheelTest, APaidPrizeSurvivesAStopAndIsGrantedOnceAfterIt) {
  EventSpinDataController::SetupDataWhenOpen();
  const int index = SpinWheel::Pay(TypeSpinState::coin, false);
  ASSERT_GE(index, 0);
  // Read before the prize is taken, so it shows only the price being paid and can be compared
  // directly with the balance after the reload.
  const int paidGold = data_.Gold();
  auto& again = Loaded();  // a new run over the same data folder
  EXPECT_EQ(again.Gold(), paidGold) << "the price was saved with the spin";
  EXPECT_EQ(DataWrapperSpin::PendingReward(), index);
  EXPECT_EQ(DataWrapperSpin::CurrentCoin(), 400);
  const auto segment = ItemEventSpinDataController::GetItemEventSpinReward(index);
  const Wallet before = {again.Gold(), again.Gem(), again.Energy(), again.gameData->ListItemInQueue.size()};
  SpinWheel::TakePending(1);
  const Wallet after = {again.Gold(), again.Gem(), again.Energy(), again.gameData->ListItemInQueue.size()};
  EXPECT_EQ(after - before, Expected(segment, 1));
  // -1 stands for no prize, because 0 is a valid segment index.
  EXPECT_EQ(DataWrapperSpin::PendingReward(), -1);
}

}  // namespace
}  // namespace mk
