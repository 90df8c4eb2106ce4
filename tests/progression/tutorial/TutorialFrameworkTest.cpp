// The tutorial framework on a loaded game: the record, the steps, the pause
// and its release, the dialog views and the catalogue's triggers.

#include <gtest/gtest.h>

#include <filesystem>

#include "monetization/shop/ShopElements.h"
#include "platform/ObjectStateMachine.h"
#include "platform/PreferenceStore.h"
#include "platform/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "progression/ProgressionFixture.h"
#include "progression/tutorial/TutorialCatalogue.h"
#include "progression/tutorial/TutorialDialogViews.h"
#include "progression/tutorial/TutorialSteps.h"

namespace mk::testing {
namespace {

// Tests the tutorial steps, the dialog views and the triggers inside the test process, without a
// board or a running scene. The step tests build a small inactive template, adjust its fields, and
// only then activate the machine, which enters the first step. The trigger tests call the
// catalogue directly and compare the id it reports as started, where an empty string means that
// nothing started. Time scale, tutorial record and running template are shared state, so the order
// of the calls within a test matters.
class TutorialFrameworkTest : public ProgressionFixture {
 public:
  // The time scale belongs to the whole process. It is reset on both sides so that a paused step
  // can't freeze the frames of another test.
  TutorialFrameworkTest() { engine::Time::SetTimeScale(1.f); }
  ~TutorialFrameworkTest() override { engine::Time::SetTimeScale(1.f); }

  // A template: root, machine, and `count` greeting steps (inactive until Begin).
  engine::ObjectStateMachine* Template(int count, std::vector<GreetingTutorialState*>* out = nullptr) {
    root_ = engine::GameObject::Create("Tutorial");
    auto* machineObject = engine::GameObject::Create("StateMachine", root_);
    // Switched off before the machine is added, so nothing is entered while the template is being
    // built. That gives a test time to set the pause fields or children of a step before Begin.
    machineObject->SetActive(false);
    auto* machine = machineObject->AddComponent<engine::ObjectStateMachine>();
    for (int i = 0; i < count; ++i) {
      auto* step = engine::GameObject::Create("Step" + std::to_string(i), machineObject);
      step->SetActive(false);
      auto* greeting = step->AddComponent<GreetingTutorialState>();
      greeting->key = "tut_3_1_3_merge";
      greeting->dialogType = 1;
      if (out) out->push_back(greeting);
    }
    return machine;
  }
  // Activates the machine and runs one frame, after which step 0 is the current one.
  void Begin(engine::ObjectStateMachine* machine) {
    machine->gameObject()->SetActive(true);
    app_->RunFrames(1);
  }
  // Turns seconds into frames at 60 a second; adding a half rounds to the nearest frame, so 1.2
  // seconds give 72.
  void Seconds(float s) { app_->RunFrames(static_cast<int>(s * 60.f + 0.5f)); }

  engine::GameObject* root_ = nullptr;
};

TEST_F(TutorialFrameworkTest, AddDoneTutorialRecordsAnIdOnceAndSavesOnlyTheFirstTime) {
  data().AddDoneTutorial("3_1_3");
  EXPECT_TRUE(data().IsDoneTutorial("3_1_3"));
  ASSERT_TRUE(std::filesystem::exists(DataFile()));
  // With the file removed, any later save would bring it back, which makes a needless write
  // visible.
  std::filesystem::remove(DataFile());
  data().AddDoneTutorial("3_1_3");
  EXPECT_FALSE(std::filesystem::exists(DataFile())) << "a second record of the same id must not save";
  EXPECT_EQ(std::count(data().gameData->Tutorials.begin(), data().gameData->Tutorials.end(), "3_1_3"), 1);
  // Ids are compared whole, so the beginning of a recorded id doesn't count as done.
  EXPECT_FALSE(data().IsDoneTutorial("3_1_"));
}

TEST_F(TutorialFrameworkTest, ATwiceTakenContinueAdvancesOneStep) {
  std::vector<GreetingTutorialState*> steps;
  auto* machine = Template(3, &steps);
  Begin(machine);
  ASSERT_EQ(machine->currentIndex(), 0);
  // Both presses come before a frame runs, like a double tap. The second must be ignored, or the
  // machine would end on index 2. The next step's own flag has to stay clear so that it can still
  // be continued.
  steps[0]->OnClickChangeState();
  steps[0]->OnClickChangeState();
  app_->RunFrames(3);
  EXPECT_EQ(machine->currentIndex(), 1);
  EXPECT_FALSE(steps[1]->hasClickChangeState);
}

TEST_F(TutorialFrameworkTest, PauseFollowsDelayPauseGameAndContinuingRunsTheGameAgain) {
  struct Case {
    bool shouldPause;
    float delay;
    float before;  // time scale one second in
    float after;   // after the delay
  };
  // The checks fall at 1 second and at 2.2 seconds. A delay of 0 is paused at both, a delay of 2
  // still runs at the first and is paused at the second, and a step that shouldn't pause runs
  // throughout.
  for (const Case c : {Case{true, 0.f, 0.f, 0.f}, Case{true, 2.f, 1.f, 0.f}, Case{false, 2.f, 1.f, 1.f}}) {
    SCOPED_TRACE(::testing::Message() << c.shouldPause << " " << c.delay);
    engine::Time::SetTimeScale(1.f);
    std::vector<GreetingTutorialState*> steps;
    auto* machine = Template(2, &steps);
    steps[0]->shouldPauseGame = c.shouldPause;
    steps[0]->delayPauseGame = c.delay;
    Begin(machine);
    Seconds(1.f);
    EXPECT_EQ(engine::Time::timeScale(), c.before);
    // Scaled seconds: while not yet paused they pass with the frames.
    Seconds(1.2f);
    EXPECT_EQ(engine::Time::timeScale(), c.after);
    steps[0]->OnClickChangeState();
    // No frame runs in between: continuing has to restore the time scale within the call.
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    engine::Destroy(root_);
    app_->RunFrames(1);
  }
}

TEST_F(TutorialFrameworkTest, APausedTemplateThatIsDestroyedOrLeftGivesTheTimeScaleBack) {
  std::vector<GreetingTutorialState*> steps;
  auto* machine = Template(1, &steps);
  Begin(machine);
  // The pause fields are left at their defaults here, so a plain greeting step pauses the game as
  // soon as it is entered.
  ASSERT_EQ(engine::Time::timeScale(), 0.f);
  engine::Destroy(root_);
  app_->RunFrames(1);
  EXPECT_EQ(engine::Time::timeScale(), 1.f);

  steps.clear();
  machine = Template(1, &steps);
  Begin(machine);
  ASSERT_EQ(engine::Time::timeScale(), 0.f);
  // Disabling the step gives the scale back at once, while the destroyed template above is checked
  // after a frame.
  steps[0]->gameObject()->SetActive(false);
  EXPECT_EQ(engine::Time::timeScale(), 1.f) << "a disabled pausing step must not leave the game frozen";
}

TEST_F(TutorialFrameworkTest, DialogChildrenAreOffsetOnceHoweverOftenTheStepIsEntered) {
  std::vector<GreetingTutorialState*> steps;
  auto* machine = Template(2, &steps);
  auto* child = engine::GameObject::Create("Hand", steps[0]->gameObject());
  child->transform().SetLocalPosition({10.f, 300.f});
  child->SetActive(false);
  steps[0]->childs = {child};
  Begin(machine);
  // Dialog type 1 raises the child by 10, from 300 to 310. Entering the step again must leave it
  // at 310; adding the offset on each entry would give 320.
  EXPECT_FLOAT_EQ(child->transform().localPosition().y, 310.f);
  EXPECT_TRUE(child->activeSelf());
  machine->ChangeState(1);
  machine->ChangeState(0);
  app_->RunFrames(1);
  EXPECT_FLOAT_EQ(child->transform().localPosition().y, 310.f);
}

TEST_F(TutorialFrameworkTest, TheOneNpcViewShowsThenBumpsAndHidesOnOtherTypesAndStopsOnMinusTwo) {
  auto* object = engine::GameObject::Create("View");
  auto* panel = engine::GameObject::Create("DialogPanel", object);
  engine::GameObject::Create("Bubble", panel);
  auto* view = object->AddComponent<DialogController>();
  view->dialogType = 1;
  view->dialogPanel = panel;
  panel->SetActive(false);
  auto* bus = MessageManager::Instance();
  // The first number in the message selects the view by its dialogType. A hidden panel plays
  // "Appear", and one that is already open plays "Bump". The results are read without running a
  // frame, so the bus must deliver within the call.
  bus->SendMessage(Message(WexelMessageType::TutorialDialog, {1, std::string("Hello")}));
  bus->SendMessage(Message(WexelMessageType::TutorialDialog, {1, std::string("Again")}));
  EXPECT_EQ(view->animator.played, (std::vector<std::string>{"Appear", "Bump"}));
  // -1 matches no view, so the panel hides but keeps listening and can come back. -2 below hides
  // it for good.
  bus->SendMessage(Message(WexelMessageType::TutorialDialog, {-1}));
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(view->listening());
  bus->SendMessage(Message(WexelMessageType::TutorialDialog, {1, std::string("Back")}));
  EXPECT_TRUE(panel->activeSelf());
  bus->SendMessage(Message(WexelMessageType::TutorialDialog, {-2}));
  EXPECT_FALSE(panel->activeSelf());
  bus->SendMessage(Message(WexelMessageType::TutorialDialog, {1, std::string("Gone")}));
  EXPECT_FALSE(panel->activeSelf()) << "a view told -2 never shows again";
}

TEST_F(TutorialFrameworkTest, NpcStatusesPlayAppearAppearListenNothingThenHide) {
  auto* object = engine::GameObject::Create("Conversation");
  auto* panel = engine::GameObject::Create("DialogPanel", object);
  auto* npc = engine::GameObject::Create("NPC1", object);
  npc->SetActive(false);
  auto* view = object->AddComponent<ConversationDialogController>();
  view->dialogType = 2;
  view->dialogPanel = panel;
  view->npc1.go = npc;
  auto* bus = MessageManager::Instance();
  std::vector<bool> shown;
  // The third value is the status. Status 1 plays the appear animation each time, 2 plays the
  // listen animation only when it is new, and 0 hides the character without one. Five messages
  // therefore leave three animations.
  for (int status : {1, 1, 2, 2, 0}) {
    bus->SendMessage(Message(WexelMessageType::TutorialDialog,
                             {2, std::string("Hi"), status, std::string("guide"), 0, std::string()}));
    shown.push_back(npc->activeSelf());
  }
  EXPECT_EQ(view->npc1.ani.played, (std::vector<std::string>{"NPC1Appear", "NPC1Appear", "NPC1Listen"}));
  EXPECT_EQ(shown, (std::vector<bool>{true, true, true, true, false}));
}

TEST_F(TutorialFrameworkTest, AStoryPageCompletesOnTheFirstTapAndLeavesOnTheSecondOnly) {
  root_ = engine::GameObject::Create("Story");
  auto* machineObject = engine::GameObject::Create("StateMachine", root_);
  machineObject->SetActive(false);
  auto* machine = machineObject->AddComponent<engine::ObjectStateMachine>();
  StoryState* pages[2];
  for (int i = 0; i < 2; ++i) {
    auto* page = engine::GameObject::Create("Page" + std::to_string(i), machineObject);
    page->SetActive(false);
    auto* text = engine::GameObject::Create("Text", page)->AddComponent<engine::ui::Text>();
    pages[i] = page->AddComponent<StoryState>();
    pages[i]->DisplayText = text;
    pages[i]->fullText = "Once upon a time, a little kitchen opened its doors.";
  }
  Begin(machine);
  EXPECT_TRUE(pages[0]->isShowingText);
  pages[0]->OnClickChangeState();
  EXPECT_EQ(pages[0]->DisplayText->text, pages[0]->fullText);
  EXPECT_EQ(machine->currentIndex(), 0);
  pages[0]->OnClickChangeState();
  EXPECT_EQ(machine->currentIndex(), 1);
  // A late tap on the page already left must not reach the machine.
  pages[0]->OnClickChangeState();
  EXPECT_EQ(machine->currentIndex(), 1);
}

TEST_F(TutorialFrameworkTest, WaitingForADiscoveryPopupThatIsNotOpenContinuesAtOnce) {
  root_ = engine::GameObject::Create("Wait");
  auto* machineObject = engine::GameObject::Create("StateMachine", root_);
  machineObject->SetActive(false);
  auto* machine = machineObject->AddComponent<engine::ObjectStateMachine>();
  // The second step is a one second delay, so the machine is still on index 1 when it is checked
  // two frames in. A step that ended at once could carry it past.
  for (int i = 0; i < 2; ++i) {
    auto* step = engine::GameObject::Create("Step" + std::to_string(i), machineObject);
    step->SetActive(false);
    if (i == 0)
      step->AddComponent<WaitPanelDiscoveryTutorial>();
    else
      step->AddComponent<TimeDelayTutorialState>()->delay = 1.f;
  }
  Begin(machine);
  app_->RunFrames(1);
  EXPECT_EQ(machine->currentIndex(), 1);
}

TEST_F(TutorialFrameworkTest, TheTriggersStartEachTutorialOnceAndReportTheFirstVisit) {
  TutorialCatalogue::RegisterBuiltIn();
  // Asking for the candidate neither starts nor records it: the merge scene below still gets to
  // start the same id.
  EXPECT_EQ(TutorialCatalogue::MergeChainCandidate(), "3_1_3") << "a new game starts the board's opening";
  EXPECT_EQ(TutorialCatalogue::OnRestaurantLoaded(), "10000000");
  EXPECT_EQ(TutorialCatalogue::OnRestaurantLoaded(), "") << "the first visit runs once";
  EXPECT_TRUE(data().IsDoneTutorial("10000000"));
  EXPECT_EQ(analytics_->Count("UserGuideByStep"), 1);
  EXPECT_EQ(TutorialCatalogue::OnMergeSceneLoaded(), "3_1_3");
  EXPECT_TRUE(data().IsDoneTutorial("3_1_3"));
  EXPECT_EQ(TutorialCatalogue::OnMergeSceneLoaded(), "");
  app_->RunFrames(2);
  // Without a board the opening's steps have nothing to point at and end the template.
  app_->RunFrames(30);
  // The template must be gone and the time scale back at 1, so a tutorial without targets can't
  // leave the game paused.
  EXPECT_EQ(engine::GameObject::Find("Tutorial3_1_3"), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

}  // namespace
}  // namespace mk::testing

namespace mk::testing {
namespace {

TEST_F(TutorialFrameworkTest, AnItemIsIntroducedTheFirstTimeItAppearsAndOnlyOneTutorialRunsAtATime) {
  TutorialCatalogue::RegisterBuiltIn();
  struct Case {
    std::string item;
    std::string started;
  };
  // The cases build on each other and no frame runs between them. 2_1_1 has no introduction,
  // 202_4_5 starts once and is then on record, and 204_4_3 is refused because the introduction of
  // 202_4_5 is still alive.
  for (const Case& c :
       {Case{"2_1_1", ""}, Case{"202_4_5", "202_4_5"}, Case{"202_4_5", ""}, Case{"204_4_3", ""}}) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(TutorialCatalogue::OnItemAppeared(c.item), c.started);
  }
  EXPECT_FALSE(data().IsDoneTutorial("204_4_3")) << "it waits while another tutorial runs, unrecorded";
  // No board here: the frame has no item, so the introduction ends by itself.
  app_->RunFrames(10);
  EXPECT_EQ(engine::GameObject::Find("Tutorial202_4_5"), nullptr);
  // The refused item gets its turn now, which works only because the refusal left no record.
  EXPECT_EQ(TutorialCatalogue::OnItemAppeared("204_4_3"), "204_4_3");
}

}  // namespace
}  // namespace mk::testing

namespace mk::testing {
namespace {

TEST_F(TutorialFrameworkTest, TheLevelUpStoryTurnsItsPagesAndSkipEndsIt) {
  TutorialCatalogue::RegisterBuiltIn();
  // With the first visit on record, the restaurant has nothing of its own to start, so the story
  // created below runs alone.
  data().AddDoneTutorial("10000000");
  EXPECT_EQ(TutorialCatalogue::OnRestaurantLoaded(), "");
  ASSERT_TRUE(TutorialCatalogue::Create("Story_2"));
  app_->RunFrames(1);
  ASSERT_NE(engine::GameObject::Find("TutorialStory_2/StateMachine/Page1"), nullptr);
  auto* skip = engine::GameObject::Find("TutorialStory_2/StateMachine/Page1/BtnSkip");
  ASSERT_NE(skip, nullptr);
  // Calls the button's handler directly from the first page: skipping has to remove the whole
  // story, not just turn the page.
  skip->GetComponent<BtnSkipController>()->OnBtnSkipClick();
  app_->RunFrames(2);
  EXPECT_EQ(engine::GameObject::Find("TutorialStory_2"), nullptr);
  EXPECT_EQ(analytics_->Count("SkipStory"), 1);
  EXPECT_EQ(TutorialCatalogue::OnRestaurantLoaded(), "") << "the story is told once";
}

}  // namespace
}  // namespace mk::testing

namespace mk::testing {
namespace {

TEST_F(TutorialFrameworkTest, TheMergeScreenChainPicksTheFirstTutorialThatAppliesAtEachLevel) {
  TutorialCatalogue::RegisterBuiltIn();
  struct Case {
    int level;
    std::vector<std::string> done;
    int freeSupplyTakenDay;  // -1: never taken
    std::string expected;
  };
  // Taken from the real clock, so the table holds on any date. On 1 January, today - 1 is 0, which
  // is still stored as a day and not treated as never taken.
  const int today = TodayDayOfYear();
  const std::vector<Case> cases = {
      {1, {}, -1, "3_1_3"},
      {3, {}, -1, "3_1_3"},  // the opening comes first at any level
      {2, {"3_1_3"}, -1, ""},
      {3, {"3_1_3"}, -1, "GetItemFromInventoryTutorial"},
      {4, {"3_1_3"}, -1, ""},  // exactly level 3
      {5, {"3_1_3"}, -1, "ShopTutorial"},
      {5, {"3_1_3"}, today - 1, "ShopTutorial"},
      {5, {"3_1_3"}, today, ""},  // the free supply was taken today
      {5, {"3_1_3", "ShopTutorial"}, -1, ""},
      {6, {"3_1_3"}, -1, ""},
      {7, {"3_1_3"}, -1, "DailyTutorial"},
      {12, {"3_1_3"}, -1, "DailyTutorial"},
      {8, {"3_1_3", "DailyTutorial"}, -1, ""},  // below the rank event's open level (9)
      {9, {"3_1_3", "DailyTutorial"}, -1, "ShowEventRank2"},
      {12, {"3_1_3", "DailyTutorial"}, -1, "ShowEventRank2"},
      {12, {"3_1_3", "DailyTutorial", "ShowEventRank2"}, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " " + c.expected);
    data().gameData->Level = c.level;
    // Replaces the whole record, and the free supply key is set or deleted each time, so the rows
    // don't depend on each other and can be reordered.
    data().gameData->Tutorials = c.done;
    auto& prefs = engine::PreferenceStore::Current();
    if (c.freeSupplyTakenDay < 0)
      prefs.DeleteKey("Ad_EnergyChest");
    else
      prefs.SetInt("Ad_EnergyChest", c.freeSupplyTakenDay);
    EXPECT_EQ(TutorialCatalogue::MergeChainCandidate(), c.expected);
  }
}

TEST_F(TutorialFrameworkTest, WithoutADailyCardTheDailyTutorialWaitsUnrecordedAndNothingElseStarts) {
  TutorialCatalogue::RegisterBuiltIn();
  data().gameData->Level = 8;
  data().gameData->Tutorials = {"3_1_3"};
  // At level 8 the daily tutorial is the candidate, but the card it points at doesn't exist here.
  // The trigger must give up without recording it, so that a later visit can still start it.
  EXPECT_EQ(TutorialCatalogue::OnMergeSceneLoaded(), "");
  EXPECT_FALSE(data().IsDoneTutorial("DailyTutorial"));
  EXPECT_EQ(engine::GameObject::Find("TutorialDailyTutorial"), nullptr);
}

TEST_F(TutorialFrameworkTest, ABubbledItemBringsTheBubbleTutorialBackUntilItsUnlockButtonRecordsIt) {
  TutorialCatalogue::RegisterBuiltIn();
  struct Case {
    std::string item;
    ITEM_STATUS status;
    std::string started;
  };
  // The first two rows each miss one condition: the right item without a bubble, then a bubble on
  // another item. The last two are the same on purpose, since showing the tutorial doesn't record
  // it and it must start again.
  const std::vector<Case> cases = {{"209_4_1", ITEM_STATUS::NONE, ""},
                                   {"2_1_1", ITEM_STATUS::DOUBLE_BUBBLE, ""},
                                   {"209_4_1", ITEM_STATUS::DOUBLE_BUBBLE, "tutorialDoubBubble"},
                                   {"209_4_1", ITEM_STATUS::DOUBLE_BUBBLE, "tutorialDoubBubble"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item + " " + c.started);
    EXPECT_EQ(TutorialCatalogue::OnBoardItemPlaced(c.item, c.status), c.started);
    // No board here: the bubble it points at is missing and the tutorial removes itself.
    app_->RunFrames(3);
    EXPECT_EQ(engine::GameObject::Find("TutorialtutorialDoubBubble"), nullptr);
    EXPECT_FALSE(data().IsDoneTutorial("tutorialDoubBubble")) << "only its unlock button records it";
  }
  // Recording the id by hand does the unlock button's part, and after that the same bubbled item
  // starts nothing.
  data().AddDoneTutorial("tutorialDoubBubble");
  EXPECT_EQ(TutorialCatalogue::OnBoardItemPlaced("209_4_1", ITEM_STATUS::DOUBLE_BUBBLE), "");
}

}  // namespace
}  // namespace mk::testing
