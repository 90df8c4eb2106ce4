/*
 * Runs the tutorial steps that are played on real game objects: merging two items, tapping a
 * producer, looking at an item, serving an order and leaving the main menu. The board steps search
 * the board's records for their item, raise the matching cells above the mask and listen on the
 * message bus until the awaited merge or drop arrives. The button steps press the game's own
 * button for the player and then continue the dialog step on the same object. A board step that
 * finds too few items moves on by itself, and leaving a step lowers its cells and hides the hand.
 */
#include "progression/tutorial/TutorialBoardSteps.h"

#include "board/BoardController.h"
#include "board/BoardRules.h"
#include "core/config/FirebaseServiceController.h"
#include "core/data/ItemDataBase.h"
#include "core/messaging/MessageManager.h"
#include "core/registry/ResourceHelper.h"
#include "core/startup/SceneController.h"
#include "core/store/DataController.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/ui/Canvas.h"
#include "progression/NewTaskUIController.h"
#include "progression/NewTaskUIItemController.h"
#include "progression/restaurant/RestaurantScreen.h"
#include "ui/reward/RewardPanelController.h"

namespace mk {

// A canvas with its own sorting order (219, against 210 for the mask) lifts the object without
// moving it in the hierarchy, and the raycaster lets that canvas take taps. Components already
// present are reused, so raising an object twice changes nothing.
void Highlight(engine::GameObject* object) {
  if (!object) return;
  auto* canvas = object->GetComponent<engine::ui::Canvas>();
  if (!canvas) canvas = object->AddComponent<engine::ui::Canvas>();
  if (!object->GetComponent<engine::ui::GraphicRaycaster>())
    object->AddComponent<engine::ui::GraphicRaycaster>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = kHighlightOrder;
}

// Undoes Highlight in reverse order: the raycaster goes before the canvas it works on. Both are
// removed at once rather than at the end of the frame, so a later Highlight does not find a
// component about to vanish. Null objects and objects that were never raised pass through
// unchanged.
void Lower(engine::GameObject* object) {
  if (!object) return;
  if (auto* raycaster = object->GetComponent<engine::ui::GraphicRaycaster>())
    engine::Application::Current().DestroyImmediate(raycaster);
  if (auto* canvas = object->GetComponent<engine::ui::Canvas>())
    engine::Application::Current().DestroyImmediate(canvas);
}

BoardController* TutorialBoard() {
  auto* registry = ResourceHelper::Existing();
  auto* object = registry ? registry->BoardController.Get() : nullptr;
  return object ? object->GetComponent<BoardController>() : nullptr;
}

namespace {

// An item counts if it can be merged itself or can at least receive another one, so a cell that
// cannot be dragged may still qualify as the target. Items of unknown kind or at the top level are
// ruled out first.
bool ItemCanMerge(BoardModel& model, const IngameItemData& record) {
  const ItemDataBase* kind = model.Kind(record);
  if (!kind || BoardRules::IsMaxLevel(kind)) return false;
  return BoardRules::RecordCanMerge(record.ITEM_STATUS) ||
         !BoardRules::BlocksMergeAsTarget(record.ITEM_STATUS);
}

void LogFunnel(const char* step) {
  if (auto* firebase = FirebaseServiceController::Instance()) firebase->LogUserGuideByStep(step);
}

}  // namespace

// --- the shared board step -----------------------------------------------------------

void BoardTutorialStep::Entry() {
  // Without a key nothing is sent, and the dialog view keeps what it shows.
  if (key.empty()) return;
  if (auto* bus = MessageManager::Instance()) {
    bus->SendMessage(Message(WexelMessageType::TutorialDialog, {dialogType, TutorialText(key)}));
  }
}

// Remembers the message type so that Unsubscribe can find it again. There is room for one type, so
// a step must unsubscribe before it listens for another.
void BoardTutorialStep::Subscribe(WexelMessageType type) {
  if (auto* bus = MessageManager::Instance()) {
    bus->AddSubcriber(type, this);
    subscribedTo_ = type;
    subscribed_ = true;
  }
}

// The flag makes a second call harmless, which matters because Handle unsubscribes when the step
// is completed and OnDestroy does so again.
void BoardTutorialStep::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (auto* bus = MessageManager::Instance()) bus->RemoveSubcriber(subscribedTo_, this);
}

void BoardTutorialStep::LowerAll() {
  for (auto& holder : activeHolders) Lower(holder.Get());
}

// The cells stay listed after being lowered, so this may run again after Handle or before
// OnDestroy; Lower then finds nothing to remove. The hand is hidden and not destroyed, because
// steps of one template share it.
void BoardTutorialStep::OnDisable() {
  LowerAll();
  if (handTutorial) handTutorial->SetActive(false);
}

void BoardTutorialStep::OnDestroy() {
  Unsubscribe();
  LowerAll();
}

// One round takes 0.5 + 1.9 = 2.4 seconds: the press, then a slide of 1.25 seconds and a rest of
// 0.65. Waits and tweens use real time, so the hand keeps moving while the game is paused. With a
// null `to` it presses in place. The references are tested again after the waits, as the objects
// may be destroyed meanwhile.
engine::Routine BoardTutorialStep::HandLoop(engine::Ref<engine::GameObject> from,
                                            engine::Ref<engine::GameObject> to) {
  engine::Ref<engine::GameObject> hand = handTutorial;
  while (hand && from) {
    hand->SetActive(true);
    // The last round left the hand at `to`, so each round puts it back at the start and restores
    // its size.
    hand->transform().SetPosition(from->transform().position());
    hand->transform().SetLocalScale({1.f, 1.f});
    // "press": a short dip of the finger.
    engine::Tween::Scale(hand->transform(), 0.85f, 0.2f).SetUpdate(true).SetLoops(2, engine::LoopType::Yoyo);
    co_await engine::WaitForSecondsRealtime{0.5f};
    if (!hand) co_return;
    if (to) {
      engine::Tween::Move(hand->transform(), to->transform().position(), 1.25f)
          .SetEase(engine::Ease::InBack)
          .SetUpdate(true);
    }
    co_await engine::WaitForSecondsRealtime{1.9f};
  }
}

// --- merge ------------------------------------------------------------------------------

engine::Routine MergeEventListenerTutorial::FirstEntry() {
  co_await engine::NextFrame{};
  auto* board = TutorialBoard();
  auto* data = DataController::Existing();
  const ItemDataBase* row = data ? data->GetItemDataBase(itemId) : nullptr;
  // The id expected from the merge comes from the item's data row and replaces any value set
  // before; Handle compares merge results with it.
  mergeId = row ? row->MergeID : std::string();
  struct Candidate {
    engine::GameObject* cell;
    ITEM_STATUS status;
  };
  std::vector<Candidate> candidates;
  if (board) {
    for (const auto& record : board->model().Records()) {
      if (record.ID != itemId || !ItemCanMerge(board->model(), record)) continue;
      if (auto* cell = board->CellObject(record.Point)) candidates.push_back({cell, record.ITEM_STATUS});
    }
  }
  // Two items are needed to show a merge; with fewer the step has nothing to teach.
  if (candidates.size() < 2 || mergeId.empty() || mergeId == "0") {
    Next();
    co_return;
  }
  // Listening starts after the early exit above, so a skipped step leaves no subscription behind.
  Subscribe(WexelMessageType::OnItemMerged);
  // The hand drags from slot 0, so the first movable item is swapped into it. If none can move,
  // the order stays as found.
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (BoardRules::CanMove(candidates[i].status)) {
      std::swap(candidates[0], candidates[i]);
      break;
    }
  }
  // Slot 1 is where the hand drags to, and a cobwebbed item is preferred there. The search starts
  // at 1 to leave the chosen source alone. For example, a cobwebbed item that cannot move followed
  // by two movable ones becomes movable, cobwebbed, movable after the first swap, and this loop
  // then keeps that order.
  for (std::size_t i = 1; i < candidates.size(); ++i) {
    if (candidates[i].status == ITEM_STATUS::COBWEBBED) {
      std::swap(candidates[1], candidates[i]);
      break;
    }
  }
  // Each candidate is raised, not just the two the hand points at, so a merge of another matching
  // pair also completes the step.
  for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
    Highlight(it->cell);
    activeHolders.emplace_back(it->cell);
  }
  StartCoroutine(HandLoop(candidates[0].cell, candidates[1].cell));
}

// Merges with another result are ignored, so the player may do something else first. Once the
// right one arrives, done_ keeps a further merge from finishing the step twice while the popup is
// awaited.
void MergeEventListenerTutorial::Handle(const Message& message) {
  if (done_ || message.type != WexelMessageType::OnItemMerged) return;
  const auto* result = message.Get<std::string>(0);
  if (!result || *result != mergeId) return;
  done_ = true;
  if (mergeId == "1_1_2") LogFunnel("3_merge_1stItem");
  Unsubscribe();
  LowerAll();
  // This must come before FinishAfterPopup starts, or it would stop that routine as well. The hand
  // is hidden after its loop has ended, because the loop switches it on again each round.
  StopAllCoroutines();
  if (handTutorial) handTutorial->SetActive(false);
  StartCoroutine(FinishAfterPopup());
}

engine::Routine MergeEventListenerTutorial::FinishAfterPopup() {
  // A first discovery opens its reward popup a frame or so after the merge.
  co_await engine::WaitForSecondsRealtime{0.2f};
  rpc = engine::SceneManager::FindObjectOfType<RewardPanelController>();
  if (rpc) {
    // The wait holds a reference rather than a plain pointer, so a popup that is destroyed without
    // setting isClose also ends the wait.
    engine::Ref<RewardPanelController> popup = rpc;
    engine::WaitUntil closed{[popup] { return !popup || popup->isClose; }};
    co_await std::move(closed);
  }
  Next();
}

// --- producer taps ----------------------------------------------------------------------

engine::Routine MergeSpawnEventListener::FirstEntry() {
  // Cells holding the producer are gathered before the frame's wait. Each mergeable one overwrites
  // `pointed`, so the last in record order wins.
  auto* board = TutorialBoard();
  engine::GameObject* pointed = nullptr;
  if (board) {
    for (const auto& record : board->model().Records()) {
      if (record.ID != itemId) continue;
      auto* cell = board->CellObject(record.Point);
      if (!cell) continue;
      activeHolders.emplace_back(cell);
      if (ItemCanMerge(board->model(), record)) pointed = cell;
    }
  }
  if (activeHolders.empty()) {
    Next();
    co_return;
  }
  Subscribe(WexelMessageType::OnItemSpawned);
  co_await engine::NextFrame{};
  // Without a mergeable producer the last cell found is used. One cell is raised and framed,
  // although the others remain in activeHolders.
  activeHolder = pointed ? pointed : activeHolders.back().Get();
  Highlight(activeHolder.Get());
  if (focusFrame && activeHolder) {
    focusFrame->SetActive(true);
    focusFrame->transform().SetPosition(activeHolder->transform().position());
  }
  currentCount = 0;
  StartCoroutine(HandLoop(activeHolder, nullptr));
}

// Counts matching drops and moves on at the required number. With numberRequired at 3, drops one
// and two return early and the third logs, unsubscribes and calls Next. The test is for equality,
// so a higher count does not pass it again.
void MergeSpawnEventListener::Handle(const Message& message) {
  if (message.type != WexelMessageType::OnItemSpawned) return;
  const auto* id = message.Get<std::string>(0);
  // An empty `spawnId` counts every drop of the producer.
  if (!id || (!spawnId.empty() && *id != spawnId)) return;
  if (++currentCount != numberRequired) return;
  if (itemId == "1_2_4") LogFunnel("4_tap_fridge");
  Unsubscribe();
  Next();
}

// --- buttons ----------------------------------------------------------------------------

namespace {
// Gives null both when the scene has no order panel and when the panel holds no cards, so callers
// need a single check.
NewTaskUIItemController* FirstOrderCard() {
  auto* cards = engine::SceneManager::FindObjectOfType<NewTaskUIController>();
  if (!cards || cards->taskItemControllers.empty()) return nullptr;
  return cards->taskItemControllers.front();
}

// The greeting state is looked up on the component's own object; if there is none, nothing happens
// and the step stays.
void ContinueStep(engine::Component* component) {
  if (auto* step = component->GetComponent<GreetingTutorialState>()) step->OnClickChangeState();
}
}  // namespace

// The flag limits the search to the first enable, so showing the object again neither moves the
// frame nor continues the dialog.
void MergeItemFocusTutorial::OnEnable() {
  if (entered_) return;
  entered_ = true;
  StartCoroutine(Focus());
}

// Picks its cell as the producer step does, the last mergeable one or else the last found, but
// leaves it below the mask and waits for no message. The dialog on the same object decides when
// the step ends.
engine::Routine MergeItemFocusTutorial::Focus() {
  auto* board = TutorialBoard();
  std::vector<engine::GameObject*> cells;
  engine::GameObject* pointed = nullptr;
  if (board) {
    for (const auto& record : board->model().Records()) {
      if (record.ID != itemId) continue;
      if (auto* cell = board->CellObject(record.Point)) {
        cells.push_back(cell);
        if (ItemCanMerge(board->model(), record)) pointed = cell;
      }
    }
  }
  if (cells.empty()) {
    ContinueStep(this);
    co_return;
  }
  co_await engine::NextFrame{};
  activeHolder = pointed ? pointed : cells.back();
  if (focusFrame && activeHolder) {
    focusFrame->SetActive(true);
    focusFrame->transform().SetPosition(activeHolder->transform().position());
  }
}

// Runs on each enable, so the go button is set to the place the finish button has at that time.
void InstructionServeTutorial::OnEnable() { StartCoroutine(Place()); }

engine::Routine InstructionServeTutorial::Place() {
  co_await engine::NextFrame{};
  auto* card = FirstOrderCard();
  // Nothing to serve yet (the board lacks the order's items): the step has nothing to show.
  if (!card || !card->BtnFinish || !card->BtnFinish->activeInHierarchy()) {
    ContinueStep(this);
    co_return;
  }
  target_ = card->BtnFinish;
  // The go button sits over the real one, above the mask, so the tap comes here first.
  if (btnGo) btnGo->transform().SetPosition(target_->transform().position());
}

void InstructionServeTutorial::OnDisable() { target_ = nullptr; }

// The card is looked up again at the tap, as the orders may have changed since the button was
// placed. The step continues even if no card is left, so the player is not held here.
void InstructionServeTutorial::OnBtnGoClick() {
  if (auto* card = FirstOrderCard()) card->OnBtnFinishClick();
  ContinueStep(this);
}

void MainMenuTutorial::OnClickPlayBtn() {
  if (auto* switcher = SceneController::Existing()) switcher->LoadScene("Merge", true, true);
  if (TutorialStep == 2) LogFunnel("7_backmerge_level2");
  ContinueStep(this);
}

// The decoration button follows the state of task "0_2_1" in both directions: it is hidden while
// the task is open and shown once it is done. This happens on the first enable.
void MainMenuTutorial::OnEnable() {
  if (entered_) return;
  entered_ = true;
  auto* menu = restaurant::MainMenuState::Current();
  auto* data = DataController::Existing();
  if (menu && menu->decorationBtn && data) menu->decorationBtn->SetActive(data->IsDoneTask("0_2_1"));
}

// A missing or hidden decoration button swallows the tap, and the step stays open.
void MainMenuTutorial::OnClickDecorationBtn() {
  auto* menu = restaurant::MainMenuState::Current();
  if (!menu || !menu->decorationBtn || !menu->decorationBtn->activeInHierarchy()) return;
  menu->OnClickDecorationBtn();
  ContinueStep(this);
}

}  // namespace mk
