// The merge screen's tutorial components and the triggers of its own screens,
// in-process over the real data store and a real board.

#include <gtest/gtest.h>

#include "board/BoardController.h"
#include "board/BoardViewFixture.h"
#include "board/screen/InfoDetailController.h"
#include "core/messaging/MessageManager.h"
#include "monetization/shop/CurrencyPopups.h"
#include "platform/GameObject.h"
#include "platform/ObjectStateMachine.h"
#include "platform/Time.h"
#include "platform/ui/Canvas.h"
#include "progression/tutorial/TutorialCatalogue.h"
#include "progression/tutorial/TutorialMergeSteps.h"
#include "progression/tutorial/TutorialSteps.h"
#include "progression/tutorial/TutorialTemplate.h"

namespace mk {
namespace {

// Cases drive the tutorial components inside the test process and advance time with RunFrames.
// Board puts hand-made records into the data store and builds a board from them, while Step wraps
// one component and a greeting in a small state machine and enters it. Results are read from the
// board, from the list of recorded tutorials and from the greeting's hasClickChangeState, which
// shows that a step has asked to move on. The data store lives through a whole test, so rounds of
// a loop see the tutorials recorded by earlier ones. Nothing is an empty component for steps where
// just the greeting matters.
struct Nothing final : engine::Component {};

class TutorialMergeStepsTest : public testing::BoardViewFixture {
 protected:
  void SetUp() override {
    BoardViewFixture::SetUp();
    engine::GameObject::Create("MessageManager")->AddComponent<MessageManager>();
    // The time scale is global to the process, so it is set here and again in TearDown to keep a
    // tutorial that changed it from slowing or stopping another test.
    engine::Time::SetTimeScale(1.f);
    TutorialCatalogue::RegisterBuiltIn();
    // With no current orders the screen has no order card, which the missing-target case relies
    // on.
    data_->ListGameCurrentTasks.clear();
  }
  void TearDown() override { engine::Time::SetTimeScale(1.f); }

  // A board of the given records.
  BoardController* Board(std::vector<IngameItemData> records) {
    // The old records are replaced, so a loop gets a board with just the items of its round.
    data_->gameData->IIDOnBoard = std::move(records);
    return Build(BoardParams::Main());
  }

  // One step holding a non-pausing greeting and the component `T`, entered at once.
  template <class T>
  T* Step(GreetingTutorialState** dialog = nullptr) {
    auto* root = engine::GameObject::Create("Tutorial");
    auto* machineObject = engine::GameObject::Create("StateMachine", root);
    // The machine stays inactive while its children are added, so it does not start before its
    // states exist.
    machineObject->SetActive(false);
    machineObject->AddComponent<engine::ObjectStateMachine>();
    auto* step = engine::GameObject::Create("Step", machineObject);
    step->SetActive(false);
    auto* greeting = step->AddComponent<GreetingTutorialState>();
    // A pausing greeting would stop game time, and steps that wait for a delay would never get
    // there.
    greeting->shouldPauseGame = false;
    if (dialog) *dialog = greeting;
    T* component = step->AddComponent<T>();
    // A state after the step gives the machine somewhere to go when the greeting moves on.
    engine::GameObject::Create("Done", machineObject)->SetActive(false);
    // Activation starts the machine, which enters the step.
    machineObject->SetActive(true);
    return component;
  }

  IngameItemData Item(const std::string& id, Point point, ITEM_STATUS status = ITEM_STATUS::NONE) {
    IngameItemData r(id, point);
    r.ITEM_STATUS = status;
    r.BubbleTimeStamp = data_->gameData->SaveTime;  // a fresh bubble, far from popping
    return r;
  }

  bool Done(const std::string& id) { return data_->IsDoneTutorial(id); }
};

// One click on the pointed item counts as two taps: the first selects the producer, the second
// makes it drop.
TEST_F(TutorialMergeStepsTest, TapHereTapsItsItemTwiceSoAProducerSelectedFirstDropsOneItem) {
  BoardController* board = Board({Item("1_2_4", {4, 3})});
  const std::size_t before = board->model().Records().size();
  auto* marker = engine::GameObject::Create("Marker");
  marker->SetActive(false);
  auto* tap = Step<TapHereTutorial>();
  tap->ItemID = "1_2_4";
  tap->tfResetPosition.emplace_back(marker);
  // Checked on both sides of the delay: after 10 frames the marker is still hidden, after 40 in
  // all it shows.
  app_->RunFrames(10);
  EXPECT_FALSE(marker->activeSelf()) << "the markers wait half a second of game time";
  app_->RunFrames(30);
  ASSERT_TRUE(marker->activeSelf());
  EXPECT_EQ(marker->transform().position(), board->CellObject({4, 3})->transform().position());
  tap->OnClickOnItem();
  app_->RunFrames(2);
  // Exactly one more record: a single tap would leave the count unchanged, and two drops would
  // give before + 2.
  EXPECT_EQ(board->model().Records().size(), before + 1) << "select, then one drop";
  EXPECT_EQ(board->model().selected, tap->instanceId);
}

TEST_F(TutorialMergeStepsTest, TapHereWithoutItsItemHidesItsMarkersAndTapsNothing) {
  BoardController* board = Board({Item("1_2_4", {4, 3}, ITEM_STATUS::COBWEBBED)});
  auto* marker = engine::GameObject::Create("Marker");
  // The marker starts out active, so finding it hidden later proves that the step hid it.
  auto* tap = Step<TapHereTutorial>();
  tap->ItemID = "1_2_4";  // only a cobwebbed one: not a plain item
  tap->tfResetPosition.emplace_back(marker);
  app_->RunFrames(40);
  EXPECT_FALSE(marker->activeSelf());
  tap->OnClickOnItem();
  EXPECT_TRUE(board->model().selected.empty());
}

// The first board has bubbles at {1, 2} and {5, 5} behind a plain item, and the frame must go to
// {1, 2}. The second has no bubble, so the greeting is told to move on and the frame stays hidden.
TEST_F(TutorialMergeStepsTest, BubbleFocusFramesTheFirstBubbledCellAndWithoutOneTheStepEnds) {
  struct Case {
    std::vector<IngameItemData> items;
    bool framed;
  };
  const std::vector<Case> cases = {
      {{Item("2_1_1", {0, 0}), Item("2_1_2", {1, 2}, ITEM_STATUS::DOUBLE_BUBBLE),
        Item("2_1_3", {5, 5}, ITEM_STATUS::DOUBLE_BUBBLE)},
       true},
      {{Item("2_1_1", {0, 0})}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.framed);
    BoardController* board = Board(c.items);
    auto* frame = engine::GameObject::Create("Frame");
    frame->SetActive(false);
    GreetingTutorialState* dialog = nullptr;
    auto* focus = Step<BubbleItemFocusTutorial>(&dialog);
    focus->focusFrame = frame;
    app_->RunFrames(3);
    EXPECT_EQ(dialog->hasClickChangeState, !c.framed);
    EXPECT_EQ(frame->activeSelf(), c.framed);
    if (!c.framed) continue;
    EXPECT_EQ(focus->activeHolder.Get(), board->CellObject({1, 2}));
    focus->OnClickItem();
    EXPECT_EQ(board->model().selected, board->model().At({1, 2})->InstanceID);
  }
}

// A step that waited for a button that is not there would never end, so each of these must set
// hasClickChangeState by itself within a few frames.
TEST_F(TutorialMergeStepsTest, ButtonStepsWhoseTargetIsMissingEndInsteadOfHoldingTheScreen) {
  // No order card, no selected-item bar, no energy popup on screen.
  GreetingTutorialState* order = nullptr;
  Step<ShowOrderInfoController>(&order);
  GreetingTutorialState* bar = nullptr;
  Step<RechargeTutorial>(&bar);
  GreetingTutorialState* popup = nullptr;
  // The flag switches the same component from the selected-item bar to the energy popup, and it is
  // set before any frame has run.
  Step<RechargeTutorial>(&popup)->energyPopup = true;
  app_->RunFrames(4);
  EXPECT_TRUE(order->hasClickChangeState);
  EXPECT_TRUE(bar->hasClickChangeState);
  EXPECT_TRUE(popup->hasClickChangeState);
}

TEST_F(TutorialMergeStepsTest, TheBubbleButtonRecordsItsIdAndFreesTheSelectedBubble) {
  data_->SetGem(100);
  BoardController* board = Board({Item("2_1_2", {1, 2}, ITEM_STATUS::DOUBLE_BUBBLE)});
  auto* bar = InfoDetailController::Build(canvas_, *board);
  app_->RunFrames(2);
  // A copy of the id, used to find the same record again after its status has changed.
  const std::string id = board->model().At({1, 2})->InstanceID;
  bar->bar().SetUpData(board->model().Find(id));  // the bubble selected
  // The component is not handed the bar or the bubble; it has to reach the bubble that the bar
  // holds.
  auto* info = engine::GameObject::Create("Info")->AddComponent<ItemInformationTutorial>();
  info->OnClickBreakBubble();
  EXPECT_TRUE(Done("16100000"));
  EXPECT_EQ(board->model().Find(id)->ITEM_STATUS, ITEM_STATUS::NONE);
}

// Which tutorial the merge screen's own screens start, under which condition, and that each is
// recorded once however often its condition comes back.
TEST_F(TutorialMergeStepsTest, TheScreensStartTheirTutorialsOnceUnderTheirConditions) {
  // The selected-item bar: an empty producer from level 4.
  for (int level : {3, 4}) {
    SCOPED_TRACE(level);
    data_->gameData->Level = level;
    IngameItemData empty = Item("1_2_4", {4, 3});
    empty.CurrentItemCandrop = 0;
    empty.DropItemTimeStamp = data_->gameData->SaveTime;
    BoardController* board = Board({empty});
    auto* info = InfoDetailController::Build(canvas_, *board);
    app_->RunFrames(2);
    const IngameItemData* record = board->model().At({4, 3});
    info->bar().SetUpData(record);
    app_->RunFrames(1);
    EXPECT_EQ(engine::GameObject::Find("TutorialtutorialRecharge") != nullptr, level == 4);
    EXPECT_EQ(Done("tutorialRecharge"), level == 4);
    if (level == 4) {
      EXPECT_EQ(info->bar().Text("txtSpeedUpCost"), "Free");
      // The tutorial is removed and the same empty producer selected again, so the start condition
      // holds a second time and only the record can stop it.
      engine::Destroy(engine::GameObject::Find("TutorialtutorialRecharge"));
      // Destruction takes effect with the frame, so Find would still see the old tutorial without
      // it.
      app_->RunFrames(1);
      info->bar().SetUpData(record);
      app_->RunFrames(1);
      EXPECT_EQ(engine::GameObject::Find("TutorialtutorialRecharge"), nullptr)
          << "recorded once, never again";
    }
  }

  // The energy popup: its first opening ever, drawn over the popup.
  auto* popup = BuyEnergyController::Spawn();
  app_->RunFrames(2);
  auto* first = engine::GameObject::Find("TutorialFirstBuyEnergy");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(Done("FirstBuyEnergy"));
  // A higher sorting order draws the tutorial over the popup; with a lower one it would be hidden
  // behind it.
  EXPECT_GT(first->GetComponent<engine::ui::Canvas>()->sortingOrder,
            popup->gameObject()->GetComponent<engine::ui::Canvas>()->sortingOrder);
  engine::Destroy(first);
  engine::Destroy(popup->gameObject());
  app_->RunFrames(2);
  BuyEnergyController::Spawn();
  app_->RunFrames(2);
  EXPECT_EQ(engine::GameObject::Find("TutorialFirstBuyEnergy"), nullptr);

  // A continued greeting that may show the order's first item: at level 2 only, once.
  for (int level : {3, 2, 2}) {
    SCOPED_TRACE(level);
    data_->gameData->Level = level;
    GreetingTutorialState* dialog = nullptr;
    Step<Nothing>(&dialog);
    dialog->shouldShowTutOrder = true;
    int created = 0;
    // A counter takes the place of the real tutorial, so the test sees how often it would be
    // created.
    dialog->pfTutShowOrderInfo = [&created] { ++created; };
    // Worked out before the click, because the click records the id and would turn the expected 1
    // into 0.
    const int expected = level == 2 && !Done("TutShowOrderInfo") ? 1 : 0;
    app_->RunFrames(1);
    dialog->OnClickChangeState();
    app_->RunFrames(2);
    EXPECT_EQ(created, expected);
  }
  EXPECT_TRUE(Done("TutShowOrderInfo"));
  // An id missing from the catalogue could be recorded as done without there being a tutorial to
  // show.
  for (const char* id : {"TutShowOrderInfo", "tutorialRecharge", "FirstBuyEnergy", "tut_dailyTask_2"})
    EXPECT_TRUE(TutorialCatalogue::Has(id)) << id;
}

}  // namespace
}  // namespace mk
