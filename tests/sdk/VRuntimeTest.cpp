/*
 * Drives the SDK's lifecycle and start-up through an engine application, and steps coroutine
 * sequences by hand. The runtime tests register handlers, services or init steps, then change
 * focus, pause, quit or run frames, and most compare the order of events left in the shared gLog.
 * Handlers and start-up state are static, so the fixture resets them around each test. The
 * sequence test needs no application and pumps MoveNext() itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "sdk/core/Sequence.h"
#include "sdk/core/VGameObj.h"
#include "sdk/core/VantorMain.h"

namespace vantor {
namespace {

std::vector<std::string> gLog;

class RuntimeTest : public ::testing::Test {
 protected:
  RuntimeTest() { Reset(); }
  ~RuntimeTest() override { Reset(); }
  // Runs before and after each test because this state is static and would leak into the next one.
  // app_ is alive both times: members are built before the constructor body and destroyed after
  // the destructor body.
  static void Reset() {
    gLog.clear();
    VGameObj::ResetForTesting();
    VantorMain::ResetForTesting();
  }

  // Runs frames until the start-up has finished (bounded).
  void RunUntilInitEnds() {
    // The cap of 100 frames lets a start-up that never succeeds fail the later expectations
    // instead of hanging the run.
    for (int i = 0; i < 100 && VantorMain::InitState() != ExecState::Succeed; ++i) app_.RunFrame(1.f / 60);
  }

  engine::Application app_;
};

TEST_F(RuntimeTest, BackgroundingStopsOnceAndReturningContinuesOnce) {
  VGameObj* host = VGameObj::Instance();
  ASSERT_NE(host, nullptr);
  VGameObj::OnGameStop().Add([] { gLog.push_back("stop"); });
  VGameObj::OnGameContinue().Add([] { gLog.push_back("continue"); });
  VGameObj::RegisterTerminalService("store", [] { gLog.push_back("post-stop"); });
  // Same name as the service above: the first registration wins, so "duplicate" must not show up
  // in the log.
  VGameObj::RegisterTerminalService("store", [] { gLog.push_back("duplicate"); });
  VGameObj::RegisterPioneerService("threads", [] { gLog.push_back("pre-continue"); });

  app_.SetFocused(true);  // the focus gain at launch does nothing
  EXPECT_TRUE(gLog.empty());
  // Pause and focus loss report one and the same trip to the background, so the pair must stop the
  // game once. Stop handlers run before terminal services; on the way back pioneer services run
  // before continue handlers.
  app_.SetPaused(true);
  app_.SetFocused(false);
  EXPECT_EQ(gLog, (std::vector<std::string>{"stop", "post-stop"}));
  EXPECT_TRUE(host->gameStop());
  gLog.clear();
  app_.SetPaused(false);
  app_.SetFocused(true);
  EXPECT_EQ(gLog, (std::vector<std::string>{"pre-continue", "continue"}));
}

TEST_F(RuntimeTest, QuitStopsOnlyWhenNotAlreadyStopped) {
  VGameObj::Instance();
  VGameObj::OnGameStop().Add([] { gLog.push_back("stop"); });
  EXPECT_TRUE(VGameObj::ApplicationRunning());
  // The pause already logs "stop", so Quit() must leave the log at one entry.
  app_.SetPaused(true);
  app_.Quit();
  EXPECT_EQ(gLog.size(), 1u);
  EXPECT_FALSE(VGameObj::ApplicationRunning());
}

TEST_F(RuntimeTest, QuitFromTheForegroundStopsOnce) {
  VGameObj::Instance();
  VGameObj::OnGameStop().Add([] { gLog.push_back("stop"); });
  app_.Quit();
  EXPECT_EQ(gLog.size(), 1u);
}

TEST_F(RuntimeTest, ThrowingHandlersAreSwallowedAndTheOthersStillRun) {
  VGameObj::Instance();
  VGameObj::OnUpdate().Add([] { throw std::runtime_error("bad handler"); });
  VGameObj::OnUpdate().Add([] { gLog.push_back("update"); });
  // An int is not a std::exception, so only a catch-all keeps it from escaping.
  VGameObj::OnGameStop().Add([] { throw 42; });
  VGameObj::RegisterTerminalService("a", [] { throw std::runtime_error("bad service"); });
  VGameObj::RegisterTerminalService("b", [] { gLog.push_back("b"); });
  app_.RunFrame(1.f / 60);
  app_.SetPaused(true);
  EXPECT_EQ(gLog, (std::vector<std::string>{"update", "b"}));
}

TEST_F(RuntimeTest, AnExistingHostObjectAndComponentAreReusedAndKeptAcrossLoads) {
  engine::GameObject* existing = engine::GameObject::Create("Vantor");
  VGameObj* component = existing->AddComponent<VGameObj>();
  // Instance() must adopt this component rather than add a second one, and its object must end up
  // in the persistent scene.
  EXPECT_EQ(VGameObj::Instance(), component);
  EXPECT_EQ(VGameObj::Instance(), component);
  EXPECT_EQ(existing->scene(), engine::SceneManager::PersistentScene());
  EXPECT_EQ(existing->GetComponents<VGameObj>().size(), 1u);
}

// A step that logs, waits `frames` frames and optionally throws.
class LoggingStep : public IVInit {
 public:
  LoggingStep(std::string name, int frames, bool throws)
      : name_(std::move(name)), frames_(frames), throws_(throws) {}
  VRoutine Init() override {
    gLog.push_back(name_ + ":start");
    // Each yield gives up one frame; with 0 frames the step runs from start to end without a
    // pause.
    for (int i = 0; i < frames_; ++i) co_yield VRoutine::NextFrame{};
    if (throws_) throw std::runtime_error("step failed");
    gLog.push_back(name_ + ":end");
  }

 private:
  std::string name_;
  int frames_;
  bool throws_;
};

TEST_F(RuntimeTest, AThrowingStepFailsUntilTheRestHaveRunThenStartUpSucceedsOnce) {
  int completions = 0;
  std::vector<ExecState> stateDuringLast;
  VantorMain::OnInitComplete().Add([&] { ++completions; });
  // Registered out of order: the order key decides.
  VantorMain::RegisterInitStep("Last", 300, [&] { return std::make_unique<LoggingStep>("last", 2, false); });
  VantorMain::RegisterInitStep("Config", VantorMain::kConfigStepOrder,
                               [] { return std::make_unique<LoggingStep>("config", 1, false); });
  VantorMain::RegisterInitStep("Broken", VantorMain::kAdvertisingIdStepOrder,
                               [] { return std::make_unique<LoggingStep>("broken", 1, true); });
  // The factory itself throws, so there is no step to run. Start-up must carry on, and nothing
  // reaches the log.
  VantorMain::RegisterInitStep("Unmakeable", 50,
                               []() -> std::unique_ptr<IVInit> { throw std::runtime_error("x"); });
  // The name is taken, so this entry is ignored, lower order key or not: "again:start" never
  // appears.
  VantorMain::RegisterInitStep("Config", 1, [] { return std::make_unique<LoggingStep>("again", 0, false); });

  VantorMain::Init();
  EXPECT_EQ(VantorMain::InitState(), ExecState::Processing);
  VantorMain::Init();  // already running: nothing
  bool sawFailedWhileLastRan = false;
  for (int i = 0; i < 100 && VantorMain::InitState() != ExecState::Succeed; ++i) {
    app_.RunFrame(1.f / 60);
    // The two frames that "last" waits open a window in which the failure of "broken" shows while
    // a later step is under way. The state still turns to Succeed once the rest have run.
    if (VantorMain::InitState() == ExecState::Failed && !gLog.empty() && gLog.back() == "last:start") {
      sawFailedWhileLastRan = true;
    }
  }
  EXPECT_TRUE(sawFailedWhileLastRan);
  EXPECT_EQ(VantorMain::InitState(), ExecState::Succeed);
  EXPECT_TRUE(VantorMain::InitComplete());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(gLog, (std::vector<std::string>{"config:start", "config:end", "broken:start", "last:start",
                                            "last:end"}));

  VantorMain::Init();  // succeeded: nothing
  app_.RunFrames(3);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(gLog.size(), 5u);
}

TEST_F(RuntimeTest, WithoutStepsStartUpSucceedsAtOnce) {
  int completions = 0;
  VantorMain::OnInitComplete().Add([&] { ++completions; });
  VantorMain::Init();
  RunUntilInitEnds();
  EXPECT_EQ(VantorMain::InitState(), ExecState::Succeed);
  EXPECT_EQ(completions, 1);
}

// The name is taken by value so that the coroutine frame owns it; a reference would not keep the
// string alive across a suspension.
VRoutine Leaf(std::string name, int frames) {
  gLog.push_back(name);
  for (int i = 0; i < frames; ++i) co_yield VRoutine::NextFrame{};
}

VRoutine Parent() {
  gLog.push_back("parent:before");
  co_yield Leaf("child", 2);
  gLog.push_back("parent:after");
  co_yield Leaf("second", 0);
  throw std::runtime_error("late");
}

TEST(SequenceTest, RunsYieldedRoutinesToTheirEndFirstAndStopsOnAnException) {
  gLog.clear();
  // A yielded routine runs to its end before Parent resumes, which puts "child" between the two
  // parent entries. The throw then ends the loop through Failed() and does not leave MoveNext().
  Sequence plain(Parent());
  int steps = 0;
  while (plain.MoveNext()) ++steps;
  EXPECT_TRUE(plain.Failed());
  EXPECT_EQ(gLog, (std::vector<std::string>{"parent:before", "child", "parent:after", "second"}));

  gLog.clear();
  int dropped = 0;
  SequenceWrap wrapped(Parent(), [&](std::exception_ptr) { ++dropped; });
  while (wrapped.MoveNext()) {
  }
  EXPECT_FALSE(wrapped.Failed());  // the callback took the exception
  EXPECT_TRUE(wrapped.Done());
  EXPECT_EQ(dropped, 1);
}

}  // namespace
}  // namespace vantor
