/*
 * Checks the two one-second clocks, GlobalTimer and MiniGlobalTimer: how they tick subscribers,
 * how they follow the device's time and when the daily reset runs. The fixture puts both on one
 * object, driven by a test clock and a frame loop. Pass() moves device time and frame time
 * together, while changing clock_ alone makes them disagree, as after a sleep or a changed date.
 * Focus and pause events make the clocks reread the device, and the reset follows on the next
 * pass.
 */
#include <gtest/gtest.h>

#include "core/timers/GlobalTimer.h"
#include "core/util/ToolHelper.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/LocalClock.h"
#include "platform/Time.h"

namespace mk {
namespace {

using namespace std::chrono;

DateTime At(year_month_day date, int h, int m = 0, int s = 0) {
  return DateTime{local_days{date}} + hours{h} + minutes{m} + seconds{s};
}

// Implements the interfaces of both clocks with one set of methods, so an object subscribed to
// both adds their ticks into the same counter.
class CountingTimer : public engine::Component, public ITimer, public MiniITimer {
 public:
  void OnTick() override {
    ++ticks;
    // Runs after the count, so a callback that unsubscribes its own timer still leaves this tick
    // recorded.
    if (onTick) onTick();
  }
  void OnAddTime(int sec) override {
    ++skips;
    skipped += sec;
  }
  int ticks = 0;
  int skips = 0;
  int skipped = 0;
  std::function<void()> onTick;
};

class GlobalTimerTest : public ::testing::Test {
 protected:
  GlobalTimerTest() : clock_(At(2024y / March / 9, 10)) {}

  void SetUp() override {
    engine::LocalClock::SetCurrent(&clock_);
    engine::Time::Reset();
    GlobalTimer::SetDailyReset([this] { ++resets_; });
    bus_ = engine::GameObject::Create("Bus")->AddComponent<MessageManager>();
    auto* clocks = engine::GameObject::Create("Clocks");
    timer_ = clocks->AddComponent<GlobalTimer>();
    mini_ = clocks->AddComponent<MiniGlobalTimer>();
    app_.RunFrame(0.f);  // start: each clock ticks once at once
  }
  void TearDown() override {
    // The handler captures this fixture, so it must be gone before the fixture is destroyed.
    GlobalTimer::SetDailyReset(nullptr);
    engine::LocalClock::SetCurrent(nullptr);
    engine::Time::Reset();
  }

  // Real seconds pass, on the device's clock and in the frame loop alike.
  void Pass(int seconds) {
    // Advances in steps of one second, the device first, so that each pass already sees the new
    // device time. A single long frame would not do the same, because the clocks lose time on
    // passes longer than a second.
    for (int i = 0; i < seconds; ++i) {
      clock_.Advance(std::chrono::seconds{1});
      app_.RunFrame(1.f);
    }
  }
  CountingTimer* MakeTimer() { return engine::GameObject::Create("t")->AddComponent<CountingTimer>(); }
  double LocalNow() const { return ToolHelper::ConvertToUnixTimeNow(); }

  engine::TestLocalClock clock_;
  engine::Application app_;
  MessageManager* bus_ = nullptr;
  GlobalTimer* timer_ = nullptr;
  MiniGlobalTimer* mini_ = nullptr;
  int resets_ = 0;  // of both clocks together
};

TEST_F(GlobalTimerTest, StartsOneSecondAheadAndTicksEverySubscriberOncePerSecond) {
  EXPECT_EQ(GlobalTimer::Instance(), timer_);
  EXPECT_EQ(MiniGlobalTimer::Instance(), mini_);
  // The tick at the start has already added a second: the device stands at 10:00:00 and the clock
  // at 10:00:01.
  EXPECT_EQ(timer_->GetUnixTimeStampNow(false), LocalNow() + 1);
  EXPECT_EQ(timer_->UnixTimeStampMidnight, ToolHelper::ConvertToUnixTime(At(2024y / March / 9, 23, 59, 59)));

  auto* normal = MakeTimer();
  auto* immortal = MakeTimer();
  timer_->SubcribeITimer(normal);
  // A second subscription of the same timer is ignored; otherwise the three passes below would
  // give six ticks and SubCount would be 2.
  timer_->SubcribeITimer(normal);
  timer_->SubcribeImmortalTimer(immortal);
  Pass(3);
  EXPECT_EQ(normal->ticks, 3);
  EXPECT_EQ(immortal->ticks, 3);
  EXPECT_EQ(timer_->SubCount, 1);
  // One tick at the start and three passes.
  EXPECT_EQ(timer_->GetUnixTimeStampNow(true), 4);
  EXPECT_EQ(resets_, 0);
}

TEST_F(GlobalTimerTest, TimeScaleZeroStopsTicksButFocusStillRereadsTheClock) {
  auto* normal = MakeTimer();
  timer_->SubcribeITimer(normal);
  const double before = timer_->UnixTimeStampNow;
  engine::Time::SetTimeScale(0.f);
  Pass(5);
  EXPECT_EQ(normal->ticks, 0);
  EXPECT_EQ(timer_->UnixTimeStampNow, before);

  // The player comes back the next morning: the clock jumps and the reset runs on the next pass.
  clock_.SetLocal(At(2024y / March / 10, 9));
  // Losing focus is enough to reread the device, so the clock shows the new morning at once while
  // the reset still waits for a pass.
  app_.SetFocused(false);
  EXPECT_EQ(timer_->UnixTimeStampNow, LocalNow());
  Pass(1);
  // The date check runs even at time scale zero, on a pass that ticks no subscriber.
  EXPECT_EQ(resets_, 1);
  EXPECT_EQ(normal->ticks, 0);
}

TEST_F(GlobalTimerTest, DriftIsPulledBackByFocusAndPause) {
  // Passes that take longer than a second let the clock fall behind the device.
  for (int i = 0; i < 10; ++i) {
    // Ten passes move the device on by 15 seconds. The clock began one second ahead, so falling
    // behind means that it gained fewer than 14.
    clock_.Advance(milliseconds{1500});
    app_.RunFrame(1.5f);
  }
  EXPECT_LT(timer_->UnixTimeStampNow, LocalNow());
  // Pausing and resuming each reread the device. The hour in between passes without a frame, so
  // only the resume can make it up.
  app_.SetPaused(true);
  EXPECT_EQ(timer_->UnixTimeStampNow, LocalNow());
  clock_.Advance(hours{1});
  app_.SetPaused(false);
  EXPECT_EQ(timer_->UnixTimeStampNow, LocalNow());
}

TEST_F(GlobalTimerTest, TimeSkipsReachOnlyNormalSubscribers) {
  auto* a = MakeTimer();
  auto* b = MakeTimer();
  auto* immortal = MakeTimer();
  timer_->SubcribeITimer(a);
  timer_->SubcribeITimer(b);
  timer_->SubcribeImmortalTimer(immortal);
  const double now = timer_->UnixTimeStampNow;
  timer_->OnAddTime(600);
  EXPECT_EQ(a->skips, 1);
  EXPECT_EQ(b->skipped, 600);
  EXPECT_EQ(immortal->skips, 0);
  // The skip is passed on to the subscribers, and the clock's own time stays as it was.
  EXPECT_EQ(timer_->UnixTimeStampNow, now);
}

TEST_F(GlobalTimerTest, BackToMergeSceneEmptiesTheNormalListsOfBothClocks) {
  auto* normal = MakeTimer();
  auto* store = MakeTimer();
  timer_->SubcribeITimer(normal);
  mini_->SubcribeITimer(normal);
  timer_->SubcribeImmortalTimer(store);
  mini_->SubcribeImmortalTimer(store);
  Pass(1);
  EXPECT_EQ(normal->ticks, 2);
  bus_->SendMessage(Message(WexelMessageType::OnBackToMergeScene));
  EXPECT_TRUE(timer_->NormalTimers().empty());
  EXPECT_TRUE(mini_->NormalTimers().empty());
  Pass(2);
  EXPECT_EQ(normal->ticks, 2);
  // Three passes on two clocks make six ticks. The immortal lists outlive the message, while the
  // normal subscriber stays at the two ticks from before it.
  EXPECT_EQ(store->ticks, 6);
}

TEST_F(GlobalTimerTest, RemovalsDuringATickDoNotCostOthersTheirTick) {
  auto* a = MakeTimer();
  auto* b = MakeTimer();
  auto* c = MakeTimer();
  auto* added = MakeTimer();
  for (auto* t : {a, b, c}) timer_->SubcribeITimer(t);
  // Shortens and extends the list while it is being walked. A plain walk by index would move B
  // into A's place and skip it.
  a->onTick = [&] {
    timer_->UnSubcribeITimer(a);
    timer_->SubcribeITimer(added);
  };
  bool destroyed = false;
  b->onTick = [&] {  // destroys C once; carried out at the end of the frame
    // exchange returns the old flag, so the first tick destroys C and later ticks leave it alone.
    if (!std::exchange(destroyed, true)) engine::Destroy(c->gameObject());
  };
  // Counted outside the object, because C no longer exists after the frame and its own counter
  // cannot be read then.
  int cTicks = 0;
  c->onTick = [&] { ++cTicks; };
  Pass(1);
  EXPECT_EQ(a->ticks, 1);
  EXPECT_EQ(b->ticks, 1);
  EXPECT_EQ(cTicks, 1);
  EXPECT_EQ(added->ticks, 1);  // appended during the walk: ticked in the same pass
  Pass(1);
  EXPECT_EQ(a->ticks, 1);
  EXPECT_EQ(b->ticks, 2);
  EXPECT_EQ(added->ticks, 2);
  // B and the added timer remain: A removed itself, and C left the list when it was destroyed.
  EXPECT_EQ(timer_->NormalTimers().size(), 2u);
}

TEST_F(GlobalTimerTest, TheDateChangeRunsOneResetAtMidnightNotAtTheClocksOwnLastSecond) {
  clock_.SetLocal(At(2024y / March / 9, 23, 59, 56));
  app_.SetFocused(true);  // both clocks now read 23:59:56
  Pass(2);                // the device at 23:59:58, each clock a second ahead at its 23:59:59
  EXPECT_EQ(resets_, 0);
  Pass(1);  // 23:59:59
  EXPECT_EQ(resets_, 0);
  Pass(1);  // 00:00:00 of the 10th: both clocks see it, one reset
  // Both clocks call the same handler, so a count of one and not two shows that the first to see
  // the new date claims it for both.
  EXPECT_EQ(resets_, 1);
  EXPECT_EQ(timer_->UnixTimeStampMidnight, ToolHelper::ConvertToUnixTime(At(2024y / March / 10, 23, 59, 59)));
  EXPECT_EQ(mini_->UnixTimeStampMidnight, ToolHelper::ConvertToUnixTime(At(2024y / March / 10, 23, 59, 59)));
  Pass(5);
  EXPECT_EQ(resets_, 1);
}

TEST_F(GlobalTimerTest, ANightAwayRunsTheResetOnce) {
  clock_.SetLocal(At(2024y / March / 9, 22));
  app_.SetPaused(true);
  clock_.SetLocal(At(2024y / March / 12, 9));
  app_.SetPaused(false);
  Pass(1);
  // Three dates have gone by since the pause, but the missed days are not made up one by one.
  EXPECT_EQ(resets_, 1);
  Pass(3);
  EXPECT_EQ(resets_, 1);
}

TEST_F(GlobalTimerTest, AClockSetBackRunsNoResetUntilALaterDate) {
  clock_.SetLocal(At(2024y / March / 10, 9));
  Pass(1);
  EXPECT_EQ(resets_, 1);
  // Twenty passes lead from 23:59:50 to 00:00:10 on the 10th. That date has had its reset, so
  // reaching it again counts for nothing.
  clock_.SetLocal(At(2024y / March / 9, 23, 59, 50));  // set back a day, then across that midnight again
  Pass(20);
  EXPECT_EQ(resets_, 1);
  clock_.SetLocal(At(2024y / March / 10, 23, 59, 58));
  // Ends at 00:00:02 on the 11th, the first date later than any reset so far.
  Pass(4);  // the 11th is new
  EXPECT_EQ(resets_, 2);
}

TEST_F(GlobalTimerTest, ALaterCopyKeepsTheSharedInstanceAndRunsForItself) {
  auto* second = engine::GameObject::Create("Clock2")->AddComponent<GlobalTimer>();
  // Lets the second clock start and take its first tick before the subscription, so the two passes
  // below give exactly two ticks.
  app_.RunFrame(0.f);
  EXPECT_EQ(GlobalTimer::Instance(), timer_);
  auto* t = MakeTimer();
  second->SubcribeITimer(t);
  Pass(2);
  EXPECT_EQ(t->ticks, 2);
}

}  // namespace
}  // namespace mk
