/*
 * Runs the steps that point the player at real controls of the screen: inventory, bubble, queue,
 * shop and daily card. Most components wait a frame after their first enable, find the control,
 * and lay their own button or frame over it. A tap is passed on to the real control, and the step
 * then continues through the GreetingTutorialState on the same object; the inventory drop instead
 * waits for a message and calls Next. Steps that stop the merge screen's pointing hands through
 * IgnoreLoopTutorial have to give them back on the way out, in the inventory tutorial from a later
 * step.
 */
#include "progression/tutorial/TutorialFeatureSteps.h"

#include "board/BoardController.h"
#include "board/ItemController.h"
#include "board/screen/GamePlayState.h"
#include "board/screen/InfoDetailController.h"
#include "board/screen/InventoryPanelController.h"
#include "board/screen/ItemInQueueController.h"
#include "core/config/FirebaseServiceController.h"
#include "core/messaging/MessageManager.h"
#include "core/store/DataController.h"
#include "monetization/shop/ShopPanelController.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/RectTransform.h"
#include "progression/NewTaskUIController.h"
#include "progression/daily/DailytaskUIController.h"
#include "ui/topbar/TopBarController.h"

namespace mk {

namespace {

void LogFunnel(const char* step) {
  if (auto* firebase = FirebaseServiceController::Instance()) firebase->LogUserGuideByStep(step);
}

// Acts as the player's continue tap; without a GreetingTutorialState on the same object nothing
// happens.
void ContinueStep(engine::Component* component) {
  if (auto* step = component->GetComponent<GreetingTutorialState>()) step->OnClickChangeState();
}

void DestroyTemplateOf(engine::Component* component) {
  // The step object sits under the machine, under the template's root.
  auto* parent = component->gameObject()->parent();
  auto* root = parent ? parent->parent() : nullptr;
  if (root) engine::Destroy(root);
}

// Centres `button` on `target` at its size, whatever the pivots of the two.
void PlaceOver(const engine::Ref<engine::GameObject>& button, engine::GameObject* target) {
  if (!button) return;
  // No target means no button, so the player never sees one that covers nothing.
  button->SetActive(target != nullptr);
  if (!target) return;
  auto* mine = button->GetComponent<engine::ui::RectTransform>();
  auto* theirs = target->GetComponent<engine::ui::RectTransform>();
  if (!mine || !theirs) {
    button->transform().SetPosition(target->transform().position());
    return;
  }
  // The size has to be set before the offset is measured, because resizing moves the centre of a
  // rect whose pivot is off-centre. At scale 1, a button with its pivot in the lower left corner,
  // resized to 100 by 60, gets the offset (-50, -30), which puts its centre on the target's
  // centre.
  mine->SetSizeDelta(theirs->rect().size());
  const engine::Vec2 offset = button->transform().position() - mine->WorldCenter();
  button->transform().SetPosition(theirs->WorldCenter() + offset);
}

}  // namespace

void IgnoreLoopTutorial(bool ignore) {
  if (auto* state = GamePlayState::Current()) state->IgnoreLoopTutorial(ignore);
}

// --- the drop into the inventory --------------------------------------------------------------

engine::Routine DropInventoryTutorial::FirstEntry() {
  co_await engine::NextFrame{};
  IgnoreLoopTutorial(true);
  auto* board = TutorialBoard();
  engine::GameObject* cell = nullptr;
  if (board) {
    // The first plain record with this id wins; a copy in a bubble has another status and is
    // passed over.
    for (const auto& record : board->model().Records()) {
      if (record.ID == itemId && record.ITEM_STATUS == ITEM_STATUS::NONE) {
        cell = board->CellObject(record.Point);
        break;
      }
    }
  }
  auto* holder = InventoryHolder::Current();
  // Without the item or the button there is nothing to drag: give the button back and go on.
  if (!cell || !holder) {
    // Handle normally gives the taps and the hands back, but this path never subscribes, so both
    // are returned here.
    if (holder) holder->CanClick = true;
    IgnoreLoopTutorial(false);
    Next();
    co_return;
  }
  inventoryButton = holder->gameObject();
  Subscribe(WexelMessageType::OnTutorial20000000);
  // The hand points at one item, but whichever item the player drags onto the
  // button is stored and ends the step: the whole board stands above the mask.
  engine::GameObject* cells = cell->parent() ? cell->parent() : cell;
  Highlight(cells);
  Highlight(holder->gameObject());
  activeHolders.emplace_back(cells);
  activeHolders.push_back(inventoryButton);
  StartCoroutine(HandLoop(cell, inventoryButton));
}

void DropInventoryTutorial::Handle(const Message& message) {
  if (done_ || message.type != WexelMessageType::OnTutorial20000000) return;
  // The button reports every drop, so the flag keeps a later message from calling Next a second
  // time.
  done_ = true;
  Unsubscribe();
  LogFunnel("8_storagebox_try");
  LowerAll();
  // The hand loop stops before the hand is hidden, so it can't go on driving it.
  StopAllCoroutines();
  if (handTutorial) handTutorial->SetActive(false);
  IgnoreLoopTutorial(false);
  if (auto* holder = InventoryHolder::Current()) holder->CanClick = true;
  // Comes last, once the board, the hands and the button's taps are given back.
  Next();
}

// --- the double bubble --------------------------------------------------------------------------

void BreakDoubleBubbleTutorial::OnEnable() {
  // Enabling the object again must not start a second search.
  if (entered_) return;
  entered_ = true;
  StartCoroutine(Find());
}

engine::Routine BreakDoubleBubbleTutorial::Find() {
  auto* board = TutorialBoard();
  engine::GameObject* cell = nullptr;
  if (board) {
    for (const auto& record : board->model().Records()) {
      if (record.ID == ItemID && record.ITEM_STATUS == ITEM_STATUS::DOUBLE_BUBBLE) {
        cell = board->CellObject(record.Point);
        // Kept so that the later tap reaches this very item, even if the board holds another with
        // the same ItemID.
        instanceId = record.InstanceID;
        break;
      }
    }
  }
  if (!cell) {
    // Happens before the pointing hands are stopped, so there is nothing to give back.
    DestroyTemplateOf(this);
    co_return;
  }
  co_await engine::WaitForSeconds{0.5f};
  IgnoreLoopTutorial(true);
  Highlight(cell);
  PlaceOver(marker, cell);
}

void BreakDoubleBubbleTutorial::OnSelectBubleClick() {
  auto* board = TutorialBoard();
  if (!board) return;
  if (auto* view = board->ViewOf(instanceId)) board->OnItemClick(*view);
}

void BreakDoubleBubbleTutorial::OnBtnUnlockBubleClick() {
  // The item is tapped before the info bar's unlock button, the order a player would follow. The
  // step continues and the tutorial is recorded even when either of them is absent.
  OnSelectBubleClick();
  if (auto* info = InfoDetailController::Current()) info->bar().OnBtnUnlockClick();
  ContinueStep(this);
  if (auto* data = DataController::Existing()) data->AddDoneTutorial("tutorialDoubBubble");
  IgnoreLoopTutorial(false);
}

// --- the incoming queue -------------------------------------------------------------------------

void QueueItemTutorial::OnEnable() {
  if (entered_) return;
  entered_ = true;
  count = 0;
  StartCoroutine(Place());
}

engine::Routine QueueItemTutorial::Place() {
  co_await engine::NextFrame{};
  auto* queue = ItemInQueueController::Current();
  if (!queue) {
    // With no queue on the screen there is nothing to tap twice, so the step moves on by itself.
    ContinueStep(this);
    co_return;
  }
  PlaceOver(btnQueue, queue->gameObject());
}

void QueueItemTutorial::OnClickQueueItem() {
  ++count;
  if (auto* queue = ItemInQueueController::Current()) queue->OnClick();
  // Tests for exactly 2: a third tap still reaches the queue but doesn't continue the step again.
  if (count == 2) ContinueStep(this);
}

// --- the inventory -------------------------------------------------------------------------------

void GetItemFromInventoryTutorial::OnEnable() {
  if (entered_) return;
  entered_ = true;
  // Remembers how many items are stored when the step begins; Update compares against this count
  // to notice that one was taken.
  if (auto* data = DataController::Existing(); data && data->gameData)
    stored_ = data->gameData->IIDInInventory.size();
  if (isGetItemFromInventoryTutorial) {
    auto* data = DataController::Existing();
    if (!data || !data->gameData || data->gameData->IIDInInventory.empty()) {
      // Leaves before the hands are stopped, since no later step would remain to give them back.
      DestroyTemplateOf(this);
      return;
    }
    IgnoreLoopTutorial(true);
  }
  StartCoroutine(Place());
}

engine::Routine GetItemFromInventoryTutorial::Place() {
  co_await engine::NextFrame{};
  auto* holder = InventoryHolder::Current();
  // The step that waits in the open panel has no button of its own, and PlaceOver then returns at
  // once.
  PlaceOver(btnInventory, holder ? holder->gameObject() : nullptr);
}

void GetItemFromInventoryTutorial::Update() {
  if (!waitForTake || continued_) return;
  auto* data = DataController::Existing();
  // With 3 items at the start, a count of 2 means one was taken. If the count hasn't dropped, the
  // step still ends once no panel is open.
  const bool taken = data && data->gameData && data->gameData->IIDInInventory.size() < stored_;
  if (!taken && engine::SceneManager::FindObjectOfType<InventoryPanelController>()) return;
  continued_ = true;
  ContinueStep(this);
  // Gives back the hands that the opening step stopped.
  IgnoreLoopTutorial(false);
}

void GetItemFromInventoryTutorial::OnBtnInventoryClick() {
  auto* holder = InventoryHolder::Current();
  if (!holder) return;
  // The panel has to open before the step continues, because the next step ends as soon as it
  // finds neither a panel nor a taken item.
  if (holder->CanClick) InventoryPanelController::Spawn();
  ContinueStep(this);
  if (isGetItemFromInventoryTutorial) LogFunnel("12_takeitem_level2");
}

void GetItemFromInventoryTutorial::OnItemClick() {
  auto* panel = engine::SceneManager::FindObjectOfType<InventoryPanelController>();
  auto* data = DataController::Existing();
  if (panel && data && data->gameData && !data->gameData->IIDInInventory.empty()) {
    // Takes the first stored item on the player's behalf; with no panel or no item the step just
    // continues.
    panel->OnItemClick(data->gameData->IIDInInventory.front().InstanceID);
  }
  ContinueStep(this);
  IgnoreLoopTutorial(false);
}

// --- the shop ------------------------------------------------------------------------------------

void ShopTutorial::OnEnable() {
  if (entered_) return;
  entered_ = true;
  StartCoroutine(Place());
}

engine::Routine ShopTutorial::Place() {
  co_await engine::NextFrame{};
  // The merge screen's own shop button, else the top bar's gems that open the shop too.
  auto* target = engine::GameObject::Find("GamePlayState/BtnShop");
  PlaceOver(btnShop, target ? target : engine::GameObject::Find("UIController/TopBar/BtnRuby"));
}

void ShopTutorial::OnClickBtnShop() {
  if (continued_) return;
  // Set before the shop opens; otherwise Update would find the panel and continue the step a
  // second time.
  continued_ = true;
  if (auto* top = TopBarController::Current()) top->OnClickOpenShop("ItemsShop", false);
  ContinueStep(this);
}

void ShopTutorial::Update() {
  // Also true for a shop that is already open when the step starts, which then continues on its
  // first update.
  if (continued_ || !engine::SceneManager::FindObjectOfType<ShopPanelController>()) return;
  continued_ = true;
  ContinueStep(this);
}

// --- the daily orders ----------------------------------------------------------------------------

void DailyOrderFocusTutorial::OnEnable() {
  if (entered_) return;
  entered_ = true;
  StartCoroutine(Place());
}

engine::Routine DailyOrderFocusTutorial::Place() {
  co_await engine::NextFrame{};
  auto* card = engine::SceneManager::FindObjectOfType<DailytaskUIController>();
  // Without a daily card the frame is hidden, but the step stays and waits for its own continue
  // tap.
  PlaceOver(focusFrame, card ? card->gameObject() : nullptr);
}

}  // namespace mk
