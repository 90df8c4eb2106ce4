/*
 * Drives the SDK's two action queues by hand: a fixed clock stands in for time and Frame() for the
 * engine loop, so each test decides when a queued action may be looked at. VThreadService::Init or
 * VAction::InitVAction has to come before the frames that are meant to pump a queue. Work may
 * finish on a pool thread after the frame has returned, so the tests then spin on an atomic, on
 * Done() or on the queue count before they check results.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "SdkTestSupport.h"
#include "platform/Application.h"
#include "platform/ThreadPool.h"
#include "sdk/core/VAction.h"
#include "sdk/core/VGameObj.h"
#include "sdk/core/VThreadService.h"
#include "sdk/core/VantorMain.h"

namespace vantor {
namespace {

class ActionTest : public ::testing::Test {
 protected:
  ActionTest() : clock_(std::chrono::local_days(std::chrono::year(2026) / 12 / 27) + std::chrono::hours(10)) {
    Reset();
    VGameObj::Instance();
  }
  ~ActionTest() override { Reset(); }
  // These services outlive a test, so they are reset both before and after it. Clearing the queue
  // drops actions that were never able to start, such as the three left over by the scheduler
  // test.
  static void Reset() {
    VGameObj::ResetForTesting();
    VThreadService::ResetForTesting();
    VantorMain::ResetForTesting();
    VAction::ActionQueue().Clear();
  }
  void Frame() { app_.RunFrame(1.f / 60); }
  // Spins (not timed) until a pool thread has done its part.
  static void WaitFor(const std::function<bool()>& condition) {
    while (!condition()) std::this_thread::yield();
  }

  // Members are destroyed after the destructor's body, so the Reset there still runs with the
  // clock and the application alive.
  FixedClock clock_;
  engine::Application app_;
};

TEST_F(ActionTest, MainThreadActionRunsOnTheMainThreadOnePerFrame) {
  std::vector<std::string> ran;
  auto early = std::make_shared<MainThreadAction>([&] { ran.push_back("early"); });
  early->Invoke();  // before the main thread is known: queued
  EXPECT_TRUE(ran.empty());
  Frame();  // no pump yet
  EXPECT_TRUE(ran.empty());

  // Init makes the calling thread the main thread. It does not run what was queued earlier, so
  // "early" is still waiting behind "now".
  VThreadService::Init();
  auto now = std::make_shared<MainThreadAction>([&] { ran.push_back("now"); });
  now->Invoke();  // on the main thread: at once
  EXPECT_EQ(ran, (std::vector<std::string>{"now"}));

  std::thread::id ranOn;
  auto fromPool = std::make_shared<MainThreadAction>([&] {
    ranOn = std::this_thread::get_id();
    ran.push_back("pool");
  });
  std::atomic<bool> posted{false};
  engine::ThreadPool::Shared().Post([&] {
    fromPool->Invoke();
    posted = true;
  });
  WaitFor([&] { return posted.load(); });
  EXPECT_EQ(VThreadService::MainThreadActions().Count(), 2u);
  Frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"now", "early"}));  // one per frame
  Frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"now", "early", "pool"}));
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(ActionTest, SchedulerExaminesOneActionPerFrame) {
  VAction::InitVAction();
  std::atomic<bool> dueRan{false};
  std::vector<std::shared_ptr<VAction>> waiting;
  for (int i = 0; i < 3; ++i) {
    waiting.push_back(std::make_shared<WaitInit>([] {}));  // start-up has not succeeded
    waiting.back()->Schedule();
  }
  std::make_shared<UnitAction>([&] { dueRan = true; })->Schedule();
  // Three WaitInit actions are ahead of the UnitAction and one is examined per frame, so the
  // fourth frame reaches it. The three that cannot start go back into the queue.
  for (int i = 0; i < 4; ++i) Frame();
  WaitFor([&] { return dueRan.load(); });  // started within four frames
  EXPECT_EQ(VAction::ActionQueue().Count(), 3u);
}

TEST_F(ActionTest, WaitInitStartsOnTheFirstExaminationAfterStartUpSucceeded) {
  VAction::InitVAction();
  std::atomic<int> runs{0};
  auto action = std::make_shared<WaitInit>([&] { ++runs; });
  action->Schedule();
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(VAction::ActionQueue().Count(), 1u);
  VantorMain::Init();  // no steps: succeeds at once
  ASSERT_EQ(VantorMain::InitState(), ExecState::Succeed);
  Frame();
  WaitFor([&] { return action->Done(); });
  EXPECT_EQ(runs.load(), 1);
  EXPECT_EQ(VAction::ActionQueue().Count(), 0u);
}

TEST_F(ActionTest, RepeatActionRunsAtOnceThenAfterEachPeriod) {
  VAction::InitVAction();
  std::atomic<int> runs{0};
  auto repeat = std::make_shared<RepeatAction>([&] { ++runs; }, std::chrono::seconds(15));
  repeat->Schedule();
  Frame();
  WaitFor([&] { return VAction::ActionQueue().Count() == 1; });  // ran and rescheduled itself
  EXPECT_EQ(runs.load(), 1);
  const std::int64_t due = repeat->invokableTime();

  // One millisecond short of the 15,000 ms period: the action is examined, not run, and its due
  // time must not move.
  clock_.clock().Advance(std::chrono::milliseconds(14'999));
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(runs.load(), 1);
  EXPECT_EQ(repeat->invokableTime(), due);

  clock_.clock().Advance(std::chrono::milliseconds(1));
  Frame();
  WaitFor([&] { return runs.load() == 2 && VAction::ActionQueue().Count() == 1; });
  // The second run happened exactly at the first due time, so the next one lies a full period
  // later.
  EXPECT_EQ(repeat->invokableTime(), due + 15'000);

  repeat->Cancel();
  EXPECT_EQ(VAction::ActionQueue().Count(), 0u);
  repeat->Invoke();  // a cancelled repeat does nothing
  EXPECT_EQ(runs.load(), 2);
  EXPECT_EQ(VAction::ActionQueue().Count(), 0u);
}

TEST_F(ActionTest, DelayActionWaitsForItsDelay) {
  auto delayed = std::make_shared<DelayAction>([] {}, std::chrono::seconds(2));
  // The delay counts from construction, without Schedule, and ends at exactly two seconds.
  EXPECT_FALSE(delayed->CanInvoke());
  clock_.clock().Advance(std::chrono::seconds(2));
  EXPECT_TRUE(delayed->CanInvoke());
}

TEST(UnitActionTest, AThrowingActionNeverBecomesDone) {
  UnitAction failing([] { throw std::runtime_error("broken"); });
  // Invoke keeps the exception instead of letting it out. Waiting for Done() alone would therefore
  // never end for a failed action.
  failing.Invoke();
  EXPECT_FALSE(failing.Done());
  ASSERT_TRUE(failing.Exception());
  EXPECT_THROW(std::rethrow_exception(failing.Exception()), std::runtime_error);

  UnitAction fine([] {});
  fine.Invoke();
  EXPECT_TRUE(fine.Done());
  EXPECT_FALSE(fine.Exception());
}

}  // namespace
}  // namespace vantor
