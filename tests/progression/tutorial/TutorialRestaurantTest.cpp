// The restaurant's task tutorials on a loaded game: which screen state starts
// which tutorial, each once, and the button components that press the task
// list's and the detail popup's buttons for the player.

#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/render/Backend.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "progression/ProgressionFixture.h"
#include "progression/restaurant/TaskDetailPanel.h"
#include "progression/restaurant/TaskPanelController.h"
#include "progression/tutorial/TutorialBoardSteps.h"
#include "progression/tutorial/TutorialCatalogue.h"
#include "progression/tutorial/TutorialRestaurantSteps.h"
#include "progression/tutorial/TutorialSteps.h"
#include "ui/popup/BasePanel.h"

namespace mk::testing {
namespace {

// Runs the tutorials inside the test process, where panels can be spawned and their fields read
// directly. Frames advance only when a test calls RunFrames, which makes the waiting times exact.
class TutorialRestaurantTest : public ProgressionFixture {
 public:
  // The built-in tutorials must be registered before a panel or a test starts one by its id. The
  // log is told to watch the furniture message here because later tests count it and read its
  // contents.
  TutorialRestaurantTest() {
    TutorialCatalogue::RegisterBuiltIn();
    backend_ = engine::render::MakeHeadlessBackend(1080, 1920);
    log_->Watch(WexelMessageType::OnChangeFurnitureSkin);
  }
  // The popup stack and the time scale are global and outlive the fixture. A tutorial still
  // running at the end of a test could otherwise leave its popups or a changed game speed to the
  // next one.
  ~TutorialRestaurantTest() override {
    BasePanel::ClearStack();
    engine::Time::SetTimeScale(1.f);
  }

  // The id must belong to a loaded task, since the pointer is dereferenced right after the check.
  // EXPECT is used because ASSERT cannot return from a function with a result.
  const GameTask& Task(const std::string& id) {
    const GameTask* task = data().GetGameTaskData(id);
    EXPECT_TRUE(task) << id;
    return *task;
  }
  // In a condition, Key names the item and Value holds the amount as text, hence the conversion.
  void PutItemsOf(const std::string& id) {
    for (const auto& line : Task(id).CompleteCondition) PutOnBoard(line.Key, std::stoi(line.Value));
  }
  // The tutorials whose template is in the scene now.
  std::vector<std::string> Running() {
    // The ids come back in the order of this list, not in the order the tutorials started. A
    // tutorial missing from the list is not seen by the tests, nor removed by Clear.
    std::vector<std::string> ids;
    for (const char* id : {"0_1_1_1", "15000000", "17000000", "13000000", "12000000"}) {
      if (engine::GameObject::Find(std::string("Tutorial") + id)) ids.push_back(id);
    }
    return ids;
  }
  // Removes tutorials and popups between cases, then runs 40 frames so that the removal has taken
  // effect before the next case looks at the scene.
  void Clear() {
    for (const auto& id : Running()) engine::Destroy(engine::GameObject::Find("Tutorial" + id));
    BasePanel::ClearStack();
    app_->RunFrames(40);
  }
  // A step with a dialog and one button component, entered.
  template <class T>
  T* StepWith(GreetingTutorialState** dialog) {
    // The dialog and the button component share one object, which is how a press can mark the
    // dialog as continued. The caller receives the dialog through the pointer in order to read
    // hasClickChangeState afterwards.
    auto* step = engine::GameObject::Create("Step");
    *dialog = step->AddComponent<GreetingTutorialState>();
    (*dialog)->shouldPauseGame = false;
    return step->AddComponent<T>();
  }

  std::unique_ptr<engine::render::Backend> backend_;
};

TEST_F(TutorialRestaurantTest, TheTaskScreensStartTheirTutorialOnlyInTheirStateAndOnce) {
  // A level task "1_4_1" of the test's own, reached at level 1.
  GameTask levelTask;
  levelTask.TaskID = "1_4_1";
  levelTask.TaskType = 4;
  levelTask.UnlockRequirements = {{"2", "1"}};
  // `what` labels a failure, `act` opens a screen, and `started` lists exactly the tutorials that
  // must be in the scene one frame later.
  struct Case {
    std::string what;
    std::function<void()> act;
    std::vector<std::string> started;
  };
  // The order matters because the cases share one save. The first task's detail starts its
  // tutorial in the second case and so must start nothing in the third, and the list behaves the
  // same way in the last two.
  const std::vector<Case> cases = {
      {"the detail of another task",
       [] { TaskDetailPanel::Spawn(*DataController::Instance()->GetGameTaskData("0_1_2")); },
       {}},
      {"the detail of the first task",
       [] { TaskDetailPanel::Spawn(*DataController::Instance()->GetGameTaskData("0_1_1")); },
       {"0_1_1_1"}},
      {"the first task's detail again",
       [] { TaskDetailPanel::Spawn(*DataController::Instance()->GetGameTaskData("0_1_1")); },
       {}},
      {"the list without the ready task", [] { TaskPanelController::Spawn(); }, {}},
      {"the list with the ready task",
       [&] {
         // The task stays in both lists for the next case, so the empty result there comes from
         // the recorded tutorial and not from a missing task.
         data().ListGameTasks.push_back(levelTask);
         data().ListGameCurrentTasks.push_back(levelTask);
         TaskPanelController::Spawn();
       },
       {"12000000"}},
      {"the list again", [] { TaskPanelController::Spawn(); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    app_->RunFrames(1);
    EXPECT_EQ(Running(), c.started);
    Clear();
  }
  // Both screens were opened again after their tutorial had started, so a count of one also rules
  // out a duplicate entry in the save.
  for (const char* id : {"0_1_1_1", "12000000"}) {
    EXPECT_EQ(std::count(data().gameData->Tutorials.begin(), data().gameData->Tutorials.end(), id), 1) << id;
  }
}

TEST_F(TutorialRestaurantTest, AClaimStartsItsFollowUpASecondLaterOverTheClosingPopupAndOnce) {
  struct Case {
    std::string task;
    std::string started;
  };
  // 0_1_8 is the counterexample: its claim must bring no tutorial, which shows that the follow-up
  // depends on the task and not on claiming as such.
  for (const Case& c : {Case{"0_1_8", ""}, Case{"0_1_9", "15000000"}, Case{"0_1_13", "17000000"}}) {
    SCOPED_TRACE(c.task);
    if (!data().IsInCurrentTask(c.task)) {  // a later task of the level, listed in the restaurant
      data().ListGameCurrentTasks.push_back(Task(c.task));
      data().gameData->CurrentTasks.push_back(c.task);
    }
    // The items must be on the board before the popup is spawned, as the claim button is expected
    // to be active right away.
    PutItemsOf(c.task);
    auto* panel = TaskDetailPanel::Spawn(Task(c.task));
    ASSERT_TRUE(panel->claimBtn->gameObject()->activeSelf());
    panel->OnClickClaim();
    // The two runs enclose the delay. At 60 frames a second, 50 frames are about 0.83 seconds,
    // still too early, and 70 in total are about 1.17 seconds, when the tutorial must be there.
    app_->RunFrames(50);
    EXPECT_TRUE(Running().empty()) << "the tutorial waits for the claim's second";
    app_->RunFrames(20);
    // An empty `started` has to become an empty list. Wrapping it like the others would expect one
    // tutorial with an empty id.
    EXPECT_EQ(Running(),
              c.started.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.started});
    if (!c.started.empty()) {
      EXPECT_TRUE(data().IsDoneTutorial(c.started));
    }
    Clear();
  }
  // Claimed by another path, the same task id never brings its tutorial back.
  EXPECT_EQ(TaskDetailPanel::FollowUpTutorial("0_1_9"), "");
}

TEST_F(TutorialRestaurantTest, AButtonComponentWhoseTargetIsMissingNeitherActsNorContinues) {
  // `press` gets the address of the test's dialog pointer, so that StepWith can fill it in and the
  // loop can check it after the press.
  struct Case {
    std::string what;
    std::function<void(GreetingTutorialState**)> press;
  };
  // None of these cases creates the panel or piece its button would press. They share a scene, so
  // a case that spawns one would give later cases a target.
  const std::vector<Case> cases = {
      {"finish a row without a list",
       [this](GreetingTutorialState** d) {
         auto* c = StepWith<TaskPanelTutorial>(d);
         c->taskId = "0_1_1";
         c->OnClickFinishTask();
       }},
      {"claim without a detail popup",
       [this](GreetingTutorialState** d) { StepWith<TaskPanelTutorial>(d)->OnTaskDetailClickFinish(); }},
      {"close without a list",
       [this](GreetingTutorialState** d) { StepWith<TaskPanelTutorial>(d)->OnClickCloseTaskPanel(); }},
      {"open the list without the restaurant",
       [this](GreetingTutorialState** d) { StepWith<TaskPanelTutorial>(d)->OnClickOpenTaskPanel(); }},
      {"level up without a level panel",
       [this](GreetingTutorialState** d) { StepWith<PanelLevelTutorial>(d)->OnBtnLevelUpClick(); }},
      {"the level panel's level-up without one",
       [this](GreetingTutorialState** d) {
         StepWith<InstructionFinishLevelTutorial>(d)->OnBtnFinishLevel2Click();
       }},
      {"the level button without a top bar",
       [this](GreetingTutorialState** d) {
         StepWith<InstructionFinishLevelTutorial>(d)->OnBtnFinishLevelClick();
       }},
      {"the top bar without one",
       [this](GreetingTutorialState** d) { StepWith<TopBarTutorial>(d)->OnClickLevelBtn(); }},
      {"the task button without a top bar",
       [this](GreetingTutorialState** d) { StepWith<InstructionTaskTutorial>(d)->OnClickTaskBtn(); }},
      {"renovate a piece that is not in the scene",
       [this](GreetingTutorialState** d) {
         auto* c = StepWith<RenovateBtnTutorial>(d);
         c->furnitureId = 100;
         c->OnClickRenovate();
       }},
      {"a look without the chooser",
       [this](GreetingTutorialState** d) { StepWith<DecorationSkinTutorial>(d)->OnClickSkin(); }},
      {"decorate without the restaurant",
       [this](GreetingTutorialState** d) { StepWith<MainMenuTutorial>(d)->OnClickDecorationBtn(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GreetingTutorialState* dialog = nullptr;
    c.press(&dialog);
    ASSERT_TRUE(dialog);
    // Continuing would move the guide past an action that never happened, so the flag must stay
    // false when there is nothing to press.
    EXPECT_FALSE(dialog->hasClickChangeState) << "the step must not continue";
    EXPECT_EQ(log_->Count(WexelMessageType::OnChangeFurnitureSkin), 0);
  }
  // Checked once after the loop, so it covers all the cases: a press without a target reports no
  // guide step.
  EXPECT_EQ(analytics_->Count("UserGuideByStep"), 0);
}

TEST_F(TutorialRestaurantTest, TheTaskPanelTutorialPressesTheRowOfItsTaskAndTheOpenDetailsClaim) {
  // Both tasks are made ready and the tutorial is given the second one. A search that took the
  // first ready row would press 0_1_1 and fail the checks below.
  PutItemsOf("0_1_1");
  PutItemsOf("0_1_2");
  auto* list = TaskPanelController::Spawn();
  GreetingTutorialState* dialog = nullptr;
  auto* tutorial = StepWith<TaskPanelTutorial>(&dialog);
  tutorial->taskId = "0_1_2";
  tutorial->OnClickFinishTask();
  EXPECT_TRUE(dialog->hasClickChangeState);
  // A pressed finish button turns itself off, so `interactable` tells which of the two rows
  // received the press.
  EXPECT_FALSE(list->GetTaskItemController("0_1_2")->BtnFinish->interactable) << "its own row was pressed";
  EXPECT_TRUE(list->GetTaskItemController("0_1_1")->BtnFinish->interactable) << "not the first ready row";
  EXPECT_TRUE(list->IsClosing()) << "finishing a row closes the list";

  auto* detail = TaskDetailPanel::Spawn(Task("0_1_2"));
  // StepWith points `dialog` at the new step, so the flag checked next cannot be the one already
  // set by the first press.
  auto* claimer = StepWith<TaskPanelTutorial>(&dialog);
  claimer->OnTaskDetailClickFinish();
  EXPECT_TRUE(dialog->hasClickChangeState);
  EXPECT_FALSE(detail->claimBtn->interactable) << "the claim runs";
  // The claim does not finish within the press itself, so a few frames pass before the task is
  // looked up as done.
  app_->RunFrames(5);
  EXPECT_TRUE(data().IsDoneTask("0_1_2"));
}

TEST_F(TutorialRestaurantTest,
       TheFurnitureFocusAsksForTheCameraOnceAndThePlacementMovesTheBubbleAtEveryEntry) {
  auto* step = engine::GameObject::Create("Focus");
  // The object is switched off before the component is added, so funitureId is already set when
  // the first activation happens.
  step->SetActive(false);
  step->AddComponent<FocusFurnitureTutorial>()->funitureId = 104;
  // Activates the step twice. The single message expected below shows that the second entry sends
  // nothing.
  for (int i = 0; i < 2; ++i) {
    step->SetActive(true);
    step->SetActive(false);
  }
  ASSERT_EQ(log_->Count(WexelMessageType::OnChangeFurnitureSkin), 1)
      << "it acts at its first activation only";
  const Message& focus = log_->Last(WexelMessageType::OnChangeFurnitureSkin);
  // Confirms that all four values are present with the expected types before they are dereferenced
  // below.
  ASSERT_TRUE(focus.Get<int>(0) && focus.Get<int>(1) && focus.Get<bool>(2) && focus.Get<bool>(3));
  EXPECT_EQ(*focus.Get<int>(0), 104);
  EXPECT_EQ(*focus.Get<int>(1), -1) << "no look: only the camera and the host go there";
  EXPECT_FALSE(*focus.Get<bool>(2));
  EXPECT_FALSE(*focus.Get<bool>(3));

  ASSERT_TRUE(TutorialCatalogue::Start("0_1_1_1"));
  app_->RunFrames(1);
  auto* panel = engine::GameObject::Find("Tutorial0_1_1_1/Dialog/DialogPanel");
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->GetComponent<engine::ui::RectTransform>()->anchoredPosition().y, 30.f)
      << "over the detail popup the bubble sits below its claim";
}

TEST_F(TutorialRestaurantTest, AFollowedTargetThatStaysGoneRemovesTheTutorialSoNoMaskIsLeftBehind) {
  ASSERT_TRUE(TutorialCatalogue::Start("0_1_1_1"));  // with no detail popup open
  // After 60 frames the tutorial must still be waiting for its target, and after 300 in total it
  // must have given up. A shorter patience would remove it while a slow popup is still opening.
  app_->RunFrames(60);
  EXPECT_NE(engine::GameObject::Find("Tutorial0_1_1_1"), nullptr) << "the popup may still be opening";
  app_->RunFrames(4 * 60);
  EXPECT_EQ(engine::GameObject::Find("Tutorial0_1_1_1"), nullptr);
  // The tutorial was removed rather than finished, so this checks that game time runs at normal
  // speed on that path too.
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  EXPECT_FALSE(TutorialCatalogue::Start("0_1_1_1")) << "recorded once";
}

}  // namespace
}  // namespace mk::testing
