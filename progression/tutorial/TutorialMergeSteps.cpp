/*
 * Runs the steps of the merge screen's tutorials: it finds an item, an order card or a button on
 * the live screen, puts the step's marker or button over it, and turns the player's tap into a
 * call on the game's own control. Components that place something start a coroutine from OnEnable,
 * with entered_ keeping a re-enabled step from starting it again. Steps end through ContinueStep,
 * which relies on a GreetingTutorialState on the same object. Screens are looked up afresh at the
 * tap, so one that has closed in the meantime is simply not pressed.
 */
#include "progression/tutorial/TutorialMergeSteps.h"

#include "board/BoardController.h"
#include "board/ItemController.h"
#include "board/screen/GamePlayState.h"
#include "board/screen/InfoDetailController.h"
#include "board/screen/InventoryPanelController.h"
#include "core/config/FirebaseServiceController.h"
#include "core/store/DataController.h"
#include "monetization/shop/CurrencyPopups.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "progression/NewTaskUIController.h"
#include "progression/NewTaskUIItemController.h"
#include "progression/tutorial/TutorialBoardSteps.h"
#include "progression/tutorial/TutorialFeatureSteps.h"
#include "progression/tutorial/TutorialSteps.h"
#include "ui/cell/DisplayItem.h"
#include "ui/hub/UIController.h"

namespace mk {

namespace {

void ContinueStep(engine::Component* component) {
  // The dialogue state must sit on the same object as the component; without it the call does
  // nothing.
  if (auto* step = component->GetComponent<GreetingTutorialState>()) step->OnClickChangeState();
}

// A null target hides the part, so callers can pass a lookup's result straight in without a branch
// of their own.
void PlaceOn(const engine::Ref<engine::GameObject>& part, engine::GameObject* target) {
  if (!part) return;
  part->SetActive(target != nullptr);
  if (target) part->transform().SetPosition(target->transform().position());
}

// The first board record with `id` and `status`, in the board's order.
const IngameItemData* FindRecord(BoardController* board, const std::string& id, ITEM_STATUS status) {
  if (!board) return nullptr;
  for (const auto& record : board->model().Records()) {
    // An empty id matches every record, which is how the bubble step searches by status alone. The
    // result points into the board's own records, so copy what you need from it before a co_await.
    if ((id.empty() || record.ID == id) && record.ITEM_STATUS == status) return &record;
  }
  return nullptr;
}

// Taps the item as the player's finger would: selects it, or uses it when it is selected.
void TapItem(const std::string& instanceId) {
  auto* board = TutorialBoard();
  if (!board || instanceId.empty()) return;
  // Goes by instance id, so an item that has left the board since it was found has no view and the
  // tap is dropped.
  if (auto* view = board->ViewOf(instanceId)) board->OnItemClick(*view);
}

// A descendant named `name` at any depth, or null.
engine::GameObject* FindNamed(engine::GameObject* root, const std::string& name) {
  if (!root) return nullptr;
  // Depth first: a child is tested, then everything below it, then its next sibling. With
  // duplicate names the first in that order wins. The root's own name is not tested.
  for (int i = 0; i < root->ChildCount(); ++i) {
    engine::GameObject* child = root->Child(i);
    if (child->name() == name) return child;
    if (auto* found = FindNamed(child, name)) return found;
  }
  return nullptr;
}

InfoDetailBar* Bar() {
  auto* info = InfoDetailController::Current();
  return info ? &info->bar() : nullptr;
}

}  // namespace

// --- tap here -----------------------------------------------------------------------------

void TapHereTutorial::OnEnable() {
  if (entered_) return;
  entered_ = true;
  StartCoroutine(Find());
}

engine::Routine TapHereTutorial::Find() {
  auto* board = TutorialBoard();
  const IngameItemData* record = FindRecord(board, ItemID, ITEM_STATUS::NONE);
  // The id and the point are copied now because the board's records may change during the wait,
  // which would leave the record pointer dangling.
  instanceId = record ? record->InstanceID : std::string();
  const mk::Point point = record ? record->Point : mk::Point{};
  // Game time: the markers wait for the item's own arrival animation.
  co_await engine::WaitForSeconds{0.5f};
  IgnoreLoopTutorial(true);
  auto* current = TutorialBoard();
  // The board is fetched again because the earlier pointer may not have survived the wait. The
  // cell is the one the item stood on before it.
  engine::GameObject* cell = current && !instanceId.empty() ? current->CellObject(point) : nullptr;
  for (auto& marker : tfResetPosition) PlaceOn(marker, cell);
}

void TapHereTutorial::OnClickOnItem() {
  TapItem(instanceId);
  TapItem(instanceId);
}

void TapHereTutorial::ResetIgnoreLoopTutorial() { IgnoreLoopTutorial(false); }

// --- the first bubble ---------------------------------------------------------------------

void BubbleItemFocusTutorial::OnEnable() {
  if (entered_) return;
  entered_ = true;
  StartCoroutine(Focus());
}

engine::Routine BubbleItemFocusTutorial::Focus() {
  auto* board = TutorialBoard();
  if (!board || board->model().Records().empty()) {
    ContinueStep(this);
    co_return;
  }
  // The search happens only after this frame, on a board fetched again, so no pointer into the
  // records is held across the wait.
  co_await engine::NextFrame{};
  board = TutorialBoard();
  const IngameItemData* record = FindRecord(board, "", ITEM_STATUS::DOUBLE_BUBBLE);
  // Without a bubble there is nothing to frame: the step ends as the other focus steps do.
  if (!record) {
    ContinueStep(this);
    co_return;
  }
  instanceId = record->InstanceID;
  activeHolder = board->CellObject(record->Point);
  // Frame and button are placed on the cell, while OnClickItem goes by instanceId.
  PlaceOn(focusFrame, activeHolder.Get());
  PlaceOn(iteractBtn, activeHolder.Get());
}

void BubbleItemFocusTutorial::OnClickItem() { TapItem(instanceId); }

// --- the selected-item bar ------------------------------------------------------------------

void ItemInformationTutorial::OnClickOpenChest() {
  if (auto* bar = Bar()) bar->OnBtnBtnOpenChestClick();
}

void ItemInformationTutorial::OnClickBreakBubble() {
  // Recorded before the bar is pressed and also when there is no bar, so the tutorial counts as
  // done either way.
  if (auto* data = DataController::Existing()) data->AddDoneTutorial("16100000");
  if (auto* bar = Bar()) bar->OnBtnUnlockClick();
}

// --- the merge screen's buttons --------------------------------------------------------------

void MergeGamePlayTutorial::OnClickTaskBtn() {
  if (auto* state = GamePlayState::Current()) state->OnClickTaskBtn();
}

void MergeGamePlayTutorial::OnClickInventoryBtn() {
  if (InventoryHolder::Current()) InventoryPanelController::Spawn();
}

// --- the order's first item -------------------------------------------------------------------

namespace {
// Called again at the tap, so the chain that opens belongs to whichever card is first at that
// moment.
NewTaskUIItemController* FirstCard() {
  auto* cards = engine::SceneManager::FindObjectOfType<NewTaskUIController>();
  if (!cards || cards->taskItemControllers.empty()) return nullptr;
  return cards->taskItemControllers.front();
}
}  // namespace

void ShowOrderInfoController::OnEnable() {
  if (entered_) return;
  entered_ = true;
  // Set before the wait and cleared on both ways out: in Place when there is nothing to point at,
  // and in OnShowOrderClick. Any new exit has to clear it as well.
  IgnoreLoopTutorial(true);
  StartCoroutine(Place());
}

engine::Routine ShowOrderInfoController::Place() {
  co_await engine::NextFrame{};
  auto* card = FirstCard();
  engine::GameObject* item =
      card && !card->TaskRequireItems.empty() ? card->TaskRequireItems.front()->gameObject() : nullptr;
  // The condition list is checked along with the item because the tap reads the first condition's
  // key; a button without one would open nothing.
  if (!item || !item->activeInHierarchy() || card->gameTask.CompleteCondition.empty()) {
    IgnoreLoopTutorial(false);
    ContinueStep(this);
    co_return;
  }
  PlaceOn(btnShowOrder, item);
}

void ShowOrderInfoController::OnShowOrderClick() {
  auto* card = FirstCard();
  auto* hub = UIController::Current();
  // The order may have changed since the button was placed, so the checks are repeated. What
  // follows runs regardless, and the step goes on even if no chain could be opened.
  if (card && hub && !card->gameTask.CompleteCondition.empty())
    hub->ShowLisItemByItemTypeID(card->gameTask.CompleteCondition.front().Key, nullptr);
  IgnoreLoopTutorial(false);
  if (auto* firebase = FirebaseServiceController::Instance())
    firebase->LogUserGuideByStep("13_taporder_level2");
  ContinueStep(this);
}

// --- the first recharge ----------------------------------------------------------------------

void RechargeTutorial::OnEnable() {
  if (entered_) return;
  entered_ = true;
  StartCoroutine(Place());
}

engine::Routine RechargeTutorial::Place() {
  // The bar and the popup lay their buttons out in their first frame.
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  engine::GameObject* target = nullptr;
  if (energyPopup) {
    // Both lookups depend on object names in the layouts. Renaming one of those buttons leaves
    // target null, and the step continues without pointing at anything.
    if (auto* popup = engine::SceneManager::FindObjectOfType<BuyEnergyController>())
      target = FindNamed(popup->gameObject(), "BtnGem");
  } else if (auto* info = InfoDetailController::Current()) {
    target = info->gameObject()->FindChild("Buttons/btnRechargeOrSpeedUp");
  }
  if (!target || !target->activeInHierarchy()) {
    // Tells LateUpdate and the click handlers that the step is over.
    continued_ = true;
    ContinueStep(this);
    co_return;
  }
  // Kept for LateUpdate, which moves the button along with its target from here on.
  target_ = target;
  PlaceOn(btnGo, target);
}

void RechargeTutorial::LateUpdate() {
  // The guided first purchase ends with its popup, however the popup was closed (the back key too).
  if (energyPopup && entered_ && !continued_) {
    auto* popup = engine::SceneManager::FindObjectOfType<BuyEnergyController>();
    if (!popup || popup->IsClosing()) {
      continued_ = true;
      ContinueStep(this);
      return;
    }
  }
  if (target_ && btnGo) btnGo->transform().SetPosition(target_->transform().position());
}

void RechargeTutorial::OnClickBtnRecharge() {
  if (continued_) return;
  continued_ = true;
  if (auto* bar = Bar()) bar->OnClickBtnRechargeOrBtnSpeedUp();
  ContinueStep(this);
}

void RechargeTutorial::OnClickBtnRechargeGem() {
  if (continued_) return;
  // Set before the press because buying may close the popup. LateUpdate would otherwise take that
  // closing as its own cue and continue the step again. It also makes a second tap harmless.
  continued_ = true;
  if (auto* popup = engine::SceneManager::FindObjectOfType<BuyEnergyController>()) popup->OnBtngemClick();
  ContinueStep(this);
}

}  // namespace mk
