// The merge event's rules over the real tables, on a fixed clock: the gate,
// the weekly and daily resets, the shop's prices and videos, the ad cooldown,
// the pack window and the bubble prices.

#include <gtest/gtest.h>

#include <map>

#include "core/rewards/RewardGrantHelper.h"
#include "core/store/StoreFixture.h"
#include "events/common/EventTime.h"
#include "events/merge/MergeEventRules.h"
#include "events/merge/MergeEventServices.h"
#include "monetization/store/Pack.h"

namespace mk {
namespace {

using D = DataWrapperMergeEvent;
using C = EventMergeDataController;

// The date parses to its midnight and the offset is added in minutes, so `At("2024/03/10", 23,
// 59)` is midnight plus 1439 minutes.
DateTime At(const char* date, int hours = 0, int minutes = 0) {
  return ToolHelper::ToDateTime(date, '/', ' ', '.') + std::chrono::minutes(hours * 60 + minutes);
}

class MergeEventRulesTest : public testing::StoreFixture {
 public:
  // The fixture's save is loaded first, then put exactly on the unlock level, so a test starts
  // with the gate open unless it lowers the level itself.
  MergeEventRulesTest() : data_(Loaded()) {
    data_.gameData->Level = ConfigWrapperMergeEvent::GetLevelUnlockEvent();
  }
  DataController& data_;
};

// No tutorial entry is pushed here, so the open gate shows that the introduction is not among its
// conditions. One level below the unlock level closes both the event and its pack.
TEST_F(MergeEventRulesTest, TheBuiltInEventIsOnFromItsLevelAndTheGateIgnoresTheIntroduction) {
  EXPECT_TRUE(ConfigWrapperMergeEvent::GetActiveEvent());
  EXPECT_TRUE(EventMergeController::CanDisplayEventMerge());
  data_.gameData->Level = ConfigWrapperMergeEvent::GetLevelUnlockEvent() - 1;
  EXPECT_FALSE(EventMergeController::CanDisplayEventMerge());
  EXPECT_FALSE(MergeEventPack::CanDisplayPack());
}

TEST_F(MergeEventRulesTest, AbsentProgressReadsAsItsDefaults) {
  EXPECT_EQ(D::CurrentGem(), 10);
  EXPECT_EQ(D::CountAvailableAds(), 10);
  EXPECT_EQ(D::DayToReset(), "");
  EXPECT_DOUBLE_EQ(D::AdsTimeStamp(), 0);
  EXPECT_FALSE(D::IsBuyPack());
  EXPECT_TRUE(C::CanResetData()) << "an empty reset date is due at once";
  prefs_->SetString("DayToReset_MergeEvent", "garbage");
  EXPECT_TRUE(C::CanResetData()) << "an unreadable date counts as the earliest";
}

// The reset has to overwrite progress rather than add to it: 12 tickets become 5, where adding
// would give 17.
TEST_F(MergeEventRulesTest, TheWeeklyResetReplacesTicketsRestoresTheLayoutAndDatesTheNextWeek) {
  // One minute before midnight shows that the week is counted in dates, not in hours. The 10th
  // plus seven days is the 17th, although that midnight is only six days and one minute away.
  clock_.SetLocal(At("2024/03/10", 23, 59));
  // These values differ from the ones expected after the reset, so a field the reset left alone
  // would fail its check below.
  D::SetTicket(12);
  D::SetNewReward(5);
  D::SetCurrentReward(4);
  D::SetTicketClick(7);
  D::SetCurrentGem(80);
  D::SetCountAvailableAds(0);
  // An empty board means that whatever is found there afterwards was put there by the reset.
  data_.gameData->IIDOnBoard_Mini.clear();
  C::ResetData();
  EXPECT_EQ(D::Ticket(), 5);
  EXPECT_EQ(D::NewReward(), 0);
  EXPECT_EQ(D::CurrentReward(), 0);
  EXPECT_EQ(D::TicketClick(), 0);
  EXPECT_EQ(D::CurrentGem(), ConfigWrapperMergeEvent::GetMinGemPrice());
  EXPECT_EQ(D::CountAvailableAds(), 10);
  EXPECT_EQ(D::DayToReset(), "2024/03/17");
  // The weekly reset also opens a new pack window, stamped in whole seconds.
  EXPECT_DOUBLE_EQ(D::PackTimeStamp(), std::floor(Now()));
  // This must be a copy: the second reset below rewrites the same vector, and a reference would
  // end up compared with itself.
  const auto first = data_.gameData->IIDOnBoard_Mini;
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.size(), ConfigWrapperMergeEvent::StartingLayout().size());

  // Due from the midnight that begins the reset date, not before.
  clock_.SetLocal(At("2024/03/16", 23, 59) + std::chrono::seconds(59));
  EXPECT_FALSE(C::CanResetData());
  clock_.SetLocal(At("2024/03/17"));
  EXPECT_TRUE(C::CanResetData());

  // A second reset in the same run starts from the same unchanged layout.
  data_.gameData->IIDOnBoard_Mini.push_back(IngameItemData("500_1_8", Point(3, 3)));
  // The extra item pushed above must be gone again. If a reset appended to the board, or handed
  // out a layout that could be changed, the size would differ.
  C::ResetData();
  // The loop below indexes both lists by the first one's size, so a mismatch has to stop the test
  // here.
  ASSERT_EQ(data_.gameData->IIDOnBoard_Mini.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(data_.gameData->IIDOnBoard_Mini[i].ID, first[i].ID);
    EXPECT_EQ(data_.gameData->IIDOnBoard_Mini[i].Point, first[i].Point);
  }
}

// The stored day is a day of the month, which cannot tell 1 February from 1 March. The steps
// therefore include that pair, which must reset, and 31 March twice, where the second opening must
// not.
TEST_F(MergeEventRulesTest, ADailyResetComesWithEachNewDateEvenOnTheSameDayOfTheMonth) {
  struct Step {
    const char* date;
    bool reset;
  };
  clock_.SetLocal(At("2027/01/31", 9));
  C::SetupDataFirstTime();  // first opening ever: a new day
  const std::vector<Step> steps = {{"2027/01/31", false},
                                   {"2027/02/01", true},
                                   {"2027/03/01", true},
                                   {"2027/03/31", true},
                                   {"2027/03/31", false}};
  for (const auto& s : steps) {
    clock_.SetLocal(At(s.date, 12));
    // 40 marks the price as raised. A daily reset puts the minimum back, so a price other than 40
    // afterwards means that the reset ran.
    D::SetCurrentGem(40);
    // Not introduced: the day is still checked at every opening.
    C::SetupDataFirstTime();
    EXPECT_EQ(D::CurrentGem() != 40, s.reset) << s.date;
  }
  EXPECT_EQ(D::DayChange(), 31);
}

TEST_F(MergeEventRulesTest, GemPricesDoubleUpToEightyAndStartAgainTheNextDay) {
  // A purchase doubles the price until the cap of 80. From 15 it goes 30, 60 and then 80 instead
  // of 120. The ladders cost 230 and 185 gems, leaving 770 and 815 of the 1000.
  const std::map<int, std::vector<int>> ladders = {{10, {10, 20, 40, 80, 80}}, {15, {15, 30, 60, 80}}};
  for (const auto& [minimum, prices] : ladders) {
    D::SetCurrentGem(minimum);
    D::SetTicket(0);
    data_.SetGem(1000);
    int spent = 0;
    for (int price : prices) {
      // The price is read before buying, because the purchase itself moves it to the next step.
      EXPECT_EQ(D::CurrentGem(), price) << minimum;
      ASSERT_EQ(MergeEventShop::BuyTicketByGem(), MergeEventShop::Buy::Bought);
      spent += price;
    }
    EXPECT_EQ(data_.Gem(), 1000 - spent) << minimum;
    EXPECT_EQ(D::Ticket(), 10 * static_cast<int>(prices.size())) << minimum;
  }
  // Too few gems: nothing is taken or given.
  data_.SetGem(79);
  D::SetTicket(3);
  EXPECT_EQ(MergeEventShop::BuyTicketByGem(), MergeEventShop::Buy::NotEnoughGems);
  EXPECT_EQ(data_.Gem(), 79);
  EXPECT_EQ(D::Ticket(), 3);
  // A full day moves the clock to the next date, and it is the opening that follows which lowers
  // the price, not the passing of time.
  clock_.Advance(std::chrono::hours(24));
  C::SetupDataFirstTime();
  EXPECT_EQ(D::CurrentGem(), ConfigWrapperMergeEvent::GetMinGemPrice());
}

TEST_F(MergeEventRulesTest, VideosPayThreeTicketsTenADayWithACooldownCheckedAtTheReward) {
  // The daily reset gives the ten videos that the loop uses up.
  C::ResetDataDay();
  D::SetTicket(0);
  const int cooldown = ConfigWrapperMergeEvent::GetCountDownAds();
  ASSERT_GT(cooldown, 0);
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(MergeEventShop::CanBuyByAd()) << i;
    ASSERT_TRUE(MergeEventShop::GrantAdTickets()) << i;
    // A second reward inside the cooldown pays nothing.
    EXPECT_FALSE(MergeEventShop::GrantAdTickets()) << i;
    EXPECT_GT(C::dbCountDownAds(), 0) << i;
    // Moving on by exactly the cooldown is enough for the next video, and the remainder stops at
    // 0.
    clock_.Advance(std::chrono::seconds(cooldown));
    EXPECT_EQ(C::dbCountDownAds(), 0) << i;
  }
  EXPECT_EQ(D::Ticket(), 30);
  EXPECT_EQ(D::CountAvailableAds(), 0);
  // The cooldown has just run out, so this refusal comes from the used-up count alone.
  EXPECT_FALSE(MergeEventShop::CanBuyByAd());
  EXPECT_FALSE(MergeEventShop::GrantAdTickets()) << "the count never falls below 0";
  EXPECT_EQ(D::CountAvailableAds(), 0);
  // The space before the 0 matters: without it the text would also be found inside "10/10".
  EXPECT_NE(MergeEventShop::AdsLeftText().find(" 0/10"), std::string::npos);
}

TEST_F(MergeEventRulesTest, TheAdCooldownIsReadFromTheClockSoALongPauseFindsItOver) {
  C::SetupDataAdsTimeStamp();
  const double full = ConfigWrapperMergeEvent::GetCountDownAds();
  // The remainder reads one second low from the start, so 100 seconds later it is the full time
  // less 101. After five hours it is held at 0 instead of going negative.
  EXPECT_DOUBLE_EQ(C::dbCountDownAds(), full - 1);
  clock_.Advance(std::chrono::seconds(100));
  EXPECT_DOUBLE_EQ(C::dbCountDownAds(), full - 101);
  clock_.Advance(std::chrono::hours(5));
  EXPECT_DOUBLE_EQ(C::dbCountDownAds(), 0);
  // Minutes wrap at the hour: 3700 seconds are 61 minutes and 40 seconds, and the text shows
  // 01m40s.
  const std::map<double, std::string> texts = {
      {3700, "01m40s"}, {59, "00m59s"}, {600, "10m00s"}, {0, "00m00s"}};
  for (const auto& [left, text] : texts) EXPECT_EQ(MergeEventShop::CooldownText(left), text) << left;
}

TEST_F(MergeEventRulesTest, ThePackWindowRollsEveryFourHoursAndAPurchaseHidesItForGood) {
  // The window is 14400 seconds long and its text runs one second low, so a fresh one reads 3h
  // 59m. With 60 seconds left it reads 0m 59s.
  D::SetPackTimeStamp(std::floor(Now()));
  EXPECT_EQ(MergeEventPack::WindowText(), "3h 59m");
  clock_.Advance(std::chrono::seconds(14400 - 60));
  EXPECT_EQ(MergeEventPack::WindowText(), "0m 59s");
  // Closed for a day: the window over, a new one starts now.
  clock_.Advance(std::chrono::hours(24));
  EXPECT_EQ(MergeEventPack::WindowText(), "3h 59m");
  // The new window starts at the moment of asking, not at a multiple of four hours from the old
  // stamp. Here 100740 seconds have passed since that stamp, while the last multiple would be
  // 86400.
  EXPECT_DOUBLE_EQ(D::PackTimeStamp(), std::floor(Now()));
  EXPECT_TRUE(MergeEventPack::CanDisplayPack());
  // Another product's purchase must leave the pack on offer, since the recorder compares the
  // product id.
  MergeEventPack::RecordPurchase("com.marigold.kitchen.coinpack1");
  EXPECT_TRUE(MergeEventPack::CanDisplayPack());
  MergeEventPack::RecordPurchase(MergeEventPack::kProductId);
  EXPECT_FALSE(MergeEventPack::CanDisplayPack());
  C::ResetData();
  EXPECT_FALSE(MergeEventPack::CanDisplayPack()) << "no weekly reset clears the purchase";
}

TEST_F(MergeEventRulesTest, ThePackIsInTheCatalogueAndItsTicketsReachTheBalance) {
  const auto pack = IAPPackHelper::GetPack(MergeEventPack::kProductId);
  ASSERT_TRUE(pack);
  int tickets = 0;
  // Item amounts are kept as text, and entries with the same key are added up.
  for (const auto& kv : pack->Items) {
    if (kv.Key == "MiniTicket") tickets += std::stoi(kv.Value);
  }
  EXPECT_GT(tickets, 0);
  // Starting from 2 shows that the grant adds to the balance, unlike the weekly reset, which
  // replaces it.
  D::SetTicket(2);
  RewardGrantOptions options;
  options.NamedKeys = RewardGrantOptions::StoreKeys();
  RewardGrantHelper::GrantRewards(RewardEntry::FromKeyValues(pack->Items), options);
  EXPECT_EQ(D::Ticket(), 2 + tickets);
}

TEST(MergeEventBubbleTest, UnlockPricesAndVideoOfferByItem) {
  // The cases fit one gem for 25 of cost, rounded down and at least 1: 49 gives 1, 50 gives 2 and
  // 1000 gives 40.
  const std::map<int, int> costs = {{0, 1}, {40, 1}, {49, 1}, {50, 2}, {75, 3}, {1000, 40}};
  for (const auto& [cost, gems] : costs) EXPECT_EQ(MergeEventBubble::UnlockCost(cost), gems) << cost;
  EXPECT_TRUE(MergeEventBubble::OffersAd(8));
  EXPECT_FALSE(MergeEventBubble::OffersAd(9));
  // The track stays put up to reward 2, then moves 156.636 to the left for each further reward, so
  // reward 5 is three steps: -469.908.
  const std::map<int, float> scroll = {{0, 0.f}, {1, 0.f}, {2, 0.f}, {3, -156.636f}, {5, -469.908f}};
  for (const auto& [reward, x] : scroll) EXPECT_FLOAT_EQ(MergeEventTrack::ContentX(reward), x) << reward;
}

}  // namespace
}  // namespace mk
