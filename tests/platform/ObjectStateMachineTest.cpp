/*
 * Drives a state machine whose states are the child objects of its game object, of which the
 * current one is active. Most tests build a machine and its children as one template, then switch
 * states and check the active flags, the callbacks and the components' log. Each child in such a
 * template carries a component that records its wake-up and runs an endless routine, so activation
 * and its side effects can be seen. One test adds the children to a live machine instead, where
 * sorting waits for the first frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/ObjectStateMachine.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// Shared by the Step components of all tests and cleared in SetUp, since a global outlives the
// fixture object made for each test.
std::vector<std::string> gLog;

class Step : public Component {
 public:
  int ticks = 0;

 protected:
  void Awake() override { gLog.push_back(name() + ".Awake"); }
  void OnEnable() override {
    gLog.push_back(name() + ".OnEnable");
    StartCoroutine(Tick());
  }
  void OnDisable() override { gLog.push_back(name() + ".OnDisable"); }
  // The count rises before the wait, and a routine runs to its first wait when started, so
  // enabling alone already gives one tick.
  Routine Tick() {
    for (;;) {
      ++ticks;
      co_await NextFrame{};
    }
  }
};

class StateMachines : public ::testing::Test {
 protected:
  void SetUp() override { gLog.clear(); }
  // A machine with the given states, built as one template.
  ObjectStateMachine* Build(const std::vector<std::string>& states, std::string initial = "") {
    // Children are created after the machine component, yet must not wake before it has chosen a
    // state. Building between BeginBuild and EndBuild holds activation back until the whole tree
    // stands.
    app.BeginBuild();
    GameObject* root = GameObject::Create("Machine");
    auto* machine = root->AddComponent<ObjectStateMachine>();
    // Left empty, the machine starts on its first child, as the tests using A, B and C expect.
    machine->initialState = std::move(initial);
    for (const std::string& s : states) GameObject::Create(s, root)->AddComponent<Step>();
    app.EndBuild();
    return machine;
  }
  bool Active(ObjectStateMachine* m, int i) { return m->gameObject()->Child(i)->activeSelf(); }

  Application app;
};

TEST_F(StateMachines, OnlyTheInitialStateWakesAndTheOthersWaitTheirTurn) {
  ObjectStateMachine* m = Build({"ProcessingState", "NewAccountState", "FailState"}, "NewAccountState");
  EXPECT_EQ(m->currentStateName(), "NewAccountState");
  EXPECT_EQ(gLog, (std::vector<std::string>{"NewAccountState.Awake", "NewAccountState.OnEnable"}));
  EXPECT_FALSE(Active(m, 0));
  EXPECT_TRUE(Active(m, 1));
  EXPECT_FALSE(Active(m, 2));
}

TEST_F(StateMachines, SwitchByNameIndexObjectAndNext) {
  ObjectStateMachine* m = Build({"A", "B", "C"});
  std::vector<std::string> changes;
  m->onStateExit = [&](GameObject* s) { changes.push_back("exit " + s->name()); };
  m->onStateEnter = [&](GameObject* s) { changes.push_back("enter " + s->name()); };
  struct Move {
    const char* what;
    std::function<bool()> move;
    bool accepted;
    int index;
  };
  // The moves run in order and each starts from the state the previous one left. For example,
  // "next" goes 0 to 1, "by name" 1 to 2, and the following "next" is refused at 2 because the
  // machine does not wrap round.
  const std::vector<Move> moves = {
      {"next", [&] { return m->Next(); }, true, 1},
      {"by name", [&] { return m->ChangeState("C"); }, true, 2},
      {"next past the last", [&] { return m->Next(); }, false, 2},
      {"by index", [&] { return m->ChangeState(0); }, true, 0},
      {"to itself", [&] { return m->ChangeState("A"); }, true, 0},
      {"unknown name", [&] { return m->ChangeState("Z"); }, false, 0},
      {"index out of range", [&] { return m->ChangeState(3); }, false, 0},
      {"by object", [&] { return m->ChangeState(m->gameObject()->Child(1)); }, true, 1},
      {"a stranger", [&] { return m->ChangeState(GameObject::Create("Stranger")); }, false, 1},
  };
  LogCapture logs;
  for (const Move& mv : moves) {
    SCOPED_TRACE(mv.what);
    EXPECT_EQ(mv.move(), mv.accepted);
    EXPECT_EQ(m->currentIndex(), mv.index);
    // A refused move must leave the old state active, so the flags are checked after failures too.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Active(m, i), i == mv.index);
  }
  // Four real switches give eight entries. Moving A to itself is accepted but adds neither an exit
  // nor an enter, and refused moves add nothing.
  EXPECT_EQ(changes, (std::vector<std::string>{"exit A", "enter B", "exit B", "enter C", "exit C", "enter A",
                                               "exit A", "enter B"}));
  EXPECT_TRUE(logs.Contains(LogLevel::Warning, "no state 'Z'"));
}

TEST_F(StateMachines, LeavingAStateEndsItsRoutines) {
  ObjectStateMachine* m = Build({"Moving", "Idle"});
  app.RunFrames(3);
  Step* moving = m->gameObject()->Child(0)->GetComponent<Step>();
  // Taken before leaving the state; an equal count after three more frames proves that the routine
  // stopped with the deactivation.
  const int ticks = moving->ticks;
  EXPECT_GE(ticks, 3);
  m->Next();
  app.RunFrames(3);
  EXPECT_EQ(moving->ticks, ticks);
  m->ChangeState("Moving");  // entering again starts afresh
  app.RunFrames(1);
  EXPECT_GT(moving->ticks, ticks);
}

TEST_F(StateMachines, StatesAddedAfterTheMachineAreSortedOnItsFirstFrame) {
  GameObject* root = GameObject::Create("MainCanvas");
  auto* m = root->AddComponent<ObjectStateMachine>();
  m->initialState = "MainMenuState";
  GameObject::Create("MenuDecorationState", root);
  GameObject::Create("MainMenuState", root);
  // The machine went live before it had children, so it has no current state until a frame runs.
  EXPECT_EQ(m->currentState(), nullptr);
  app.RunFrame(1 / 60.f);
  EXPECT_EQ(m->currentStateName(), "MainMenuState");
  EXPECT_FALSE(root->Child(0)->activeSelf());
}

TEST_F(StateMachines, AStateThatMovesOnFromItsEntryLeavesTheMachineOnTheNextState) {
  ObjectStateMachine* m = Build({"A", "B", "C"});
  m->onStateEnter = [&](GameObject* s) {
    // Switches again from inside the enter callback, so the move to C finishes before the outer
    // move to B returns. The outer call must not then put B back.
    if (s->name() == "B") m->Next();
  };
  m->Next();
  EXPECT_EQ(m->currentStateName(), "C");
  EXPECT_FALSE(Active(m, 1));
}

}  // namespace
