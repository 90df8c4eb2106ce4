/*
 * Connects the inventory rules to the screen through a button that stores dropped items and a
 * popup that hands them back or sells slots. Both work directly on the stored list and slot count
 * in DataController's game data, and on the board that the button was built with. A successful
 * change marks the board dirty or spends gems, then refreshes the button text; the panel also
 * redraws its whole grid from the data. The panel reaches the board only through the current
 * button, so without one a tap on a stored item does nothing.
 */
#include "board/screen/InventoryPanelController.h"

#include "board/BoardController.h"
#include "board/BoardEnvironment.h"
#include "board/screen/GamePlayState.h"
#include "board/screen/Inventory.h"
#include "core/config/FirebaseServiceController.h"
#include "core/messaging/MessageManager.h"
#include "core/services/HubServices.h"
#include "core/store/DataController.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/hub/UIController.h"
#include "ui/popup/PopupView.h"
#include "ui/topbar/TopBarController.h"

namespace mk {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {
// The button built last. It can be empty, so users of Current() test for null.
engine::Ref<InventoryHolder> g_holder;

void Toast(GameObject*, const std::string& message) {
  if (auto* state = GamePlayState::Current()) state->ShowNotification(message);
}

// Without a config service the table is empty, which BuySlotCost turns into "no slot for sale".
std::vector<int> BuySlotTable() {
  auto* config = FirebaseServiceController::Existing();
  return config ? config->Read(Inventory::kBuySlotTable) : std::vector<int>{};
}

std::string IconOf(const std::string& id) {
  const ItemDataBase* kind = DataController::Instance()->GetItemDataBase(id);
  if (!kind) return "icon_204_4_1";
  return "icon_" + (kind->IconID.empty() ? id : kind->IconID);
}
}  // namespace

// --- the button ----------------------------------------------------------------

InventoryHolder* InventoryHolder::Current() { return g_holder.Get(); }

// Builds the button in code and registers it as the current one. The child images and the text
// ignore raycasts, so drops and taps reach the button's own image.
InventoryHolder* InventoryHolder::Build(GameObject* parent, BoardController& board) {
  auto* image = ui::factory::MakeImage(parent, kName, engine::art::kInterfaceAtlas, "btn_blue", {0.5f, 0.f},
                                       {0.f, 72.f}, {200.f, 126.f});
  image->type = ui::Image::Type::Sliced;
  auto* self = image->gameObject()->AddComponent<InventoryHolder>();
  self->board_ = engine::Ref<BoardController>(&board);
  auto* icon = ui::factory::MakeImage(image->gameObject(), "Icon", engine::art::kInterfaceAtlas, "carton",
                                      {0.f, 0.5f}, {12.f, 0.f}, {96.f, 96.f});
  icon->raycastTarget = false;
  // Start calls UpdateText, which writes through this pointer, so it has to be set before Start
  // runs.
  self->text = ui::factory::MakeText(image->gameObject(), "text", "", 34.f, {1.f, 0.5f}, {-10.f, 0.f},
                                     {90.f, 60.f}, Color::White());
  self->text->bold = true;
  self->text->alignment = ui::TextAnchor::MiddleCenter;
  self->text->raycastTarget = false;
  auto* effect = ui::factory::MakeImage(image->gameObject(), "effect", engine::art::kInterfaceAtlas,
                                        "frame_select", {0.5f, 0.5f}, {0.f, 0.f}, {220.f, 146.f});
  effect->raycastTarget = false;
  // The frame stays hidden until a drop is stored; OnDrop shows it for half a second.
  effect->gameObject()->SetActive(false);
  self->effect = effect->gameObject();
  g_holder = engine::Ref<InventoryHolder>(self);
  return self;
}

void InventoryHolder::UpdateText() {
  if (auto* data = DataController::Existing()) text->text = data->GetAmountItemInventory();
}

void InventoryHolder::OnPointerClick(ui::PointerEventData&) {
  if (CanClick) InventoryPanelController::Spawn();
}

// Stores the item being dragged, as named by the board model and not by the pointer event. The
// tutorial message follows at once after Full or Refused, half a second later after Stored, and
// not at all after OpeningChest.
void InventoryHolder::OnDrop(ui::PointerEventData&) {
  BoardController* b = board_.Get();
  auto* data = DataController::Existing();
  if (!b || !data || !data->gameData || b->model().dragging.empty()) return;
  const auto tutorial = [] {
    if (auto* bus = MessageManager::Instance())
      bus->SendMessage(Message(WexelMessageType::OnTutorial20000000));
  };
  // A copy is needed: Store clears dragging before it uses the id for the last time, so a
  // reference would be empty by then.
  const std::string id = b->model().dragging;
  switch (Inventory::Store(b->model(), data->gameData->IIDInInventory, data->gameData->InventorySlot, id)) {
    case Inventory::StoreResult::Stored: {
      effect->SetActive(true);
      b->model().env().PlaySound("sfx_spawn_manual");
      b->MarkDirty();
      UpdateText();
      // The button may be gone when the delay ends, so the callback checks the reference first.
      // The tutorial message is sent either way.
      engine::Ref<InventoryHolder> self(this);
      engine::Tween::DelayedCall(0.5f, [self, tutorial] {
        if (auto* h = self.Get()) {
          h->effect->SetActive(false);
          h->UpdateText();
        }
        tutorial();
      });
      return;
    }
    case Inventory::StoreResult::OpeningChest:
      Toast(gameObject(), "You can't place this item in the inventory");
      return;
    case Inventory::StoreResult::Full:
      Toast(gameObject(), "Inventory's full");
      break;
    case Inventory::StoreResult::Refused:
      break;
  }
  tutorial();
}

// --- the panel -------------------------------------------------------------------

InventoryPanelController* InventoryPanelController::Spawn() {
  PopupView view =
      PopupView::Build(kObjectName, popup::Tr("txt_inventory", "Inventory"), {940.f, 1100.f}, true);
  auto* panel = view.root->AddComponent<InventoryPanelController>();
  auto* grid = ui::RectTransform::Create("TaskContent", view.panel);
  grid->Place({0.5f, 0.5f}, {0.f, -40.f}, {820.f, 860.f});
  panel->TaskContent = grid->gameObject();
  panel->textNoti = popup::Label(view.panel, "textNoti", popup::Tr("txt_not_enough_gem", "Not enough gems"),
                                 34.f, {0.f, -500.f}, {700.f, 50.f});
  panel->textNoti->color.a = 0.f;
  popup::Bind<InventoryPanelController>(view.close, panel,
                                        [](InventoryPanelController& p) { p.OnClickClose(); });
  // The flag is true while the panel is up; OnHide sets it back.
  if (auto* data = DataController::Existing()) data->inventoryShow = true;
  panel->OnShow(PanelType::none);
  panel->SetUpData();
  return panel;
}

// Rebuilds the whole grid: stored items first, then free slots, then the buy cell. It runs after
// each change made in the panel, so no cell has to be updated in place.
void InventoryPanelController::SetUpData() {
  auto* data = DataController::Existing();
  if (!data || !data->gameData) return;
  // The children are gathered before any is destroyed, so the loop does not depend on how Destroy
  // changes the child list. Hiding them first keeps old cells from showing along with the new
  // ones.
  std::vector<GameObject*> old;
  for (int i = 0; i < TaskContent->ChildCount(); ++i) old.push_back(TaskContent->Child(i));
  for (GameObject* child : old) {
    child->SetActive(false);
    engine::Destroy(child);
  }
  const GameData& g = *data->gameData;
  constexpr int kColumns = 5;
  constexpr float kCell = 160.f;
  int index = 0;
  const auto place = [&](const std::string& name, const char* sprite) {
    // Five columns centred on x = 0, with rows going down. Index 0 lands at (-320, 380); index 7
    // is column 2 of row 1, at (0, 220).
    const Vec2 at{(index % kColumns - (kColumns - 1) / 2.f) * kCell, 380.f - (index / kColumns) * kCell};
    ++index;
    auto* b = ui::factory::MakeButton(TaskContent, name, "", sprite, {0.5f, 0.5f}, at,
                                      {kCell - 12.f, kCell - 12.f});
    return b;
  };
  // Listeners hold this reference and test it, so a click arriving after the panel is gone does
  // nothing.
  engine::Ref<InventoryPanelController> self(this);
  for (const IngameItemData& r : g.IIDInInventory) {
    auto* slot = place("InventoryItem_" + std::to_string(index), "cell");
    auto* icon = ui::factory::MakeImage(slot->gameObject(), "Icon", engine::art::kItemAtlas, IconOf(r.ID),
                                        {0.5f, 0.5f}, {0.f, 0.f}, {120.f, 120.f});
    icon->raycastTarget = false;
    // Captured by value: r refers to a list entry that a later store or take-out can move or
    // erase.
    const std::string id = r.InstanceID;
    slot->onClick.AddListener([self, id] {
      if (auto* p = self.Get()) p->OnItemClick(id);
    });
    // The corner button shows the stored item's merge chain instead of taking it out.
    auto* info = ui::factory::MakeButton(slot->gameObject(), "BtnInfo", "i", "btn_blue", {1.f, 1.f},
                                         {-4.f, -4.f}, {44.f, 44.f});
    info->onClick.AddListener([itemId = r.ID] {
      if (auto* hub = UIController::Current()) hub->ShowLisItemByItemTypeID(itemId, nullptr);
    });
  }
  // index already equals the number of stored items, and place raises it, so the loop ends at the
  // slot count. With 3 items and 7 slots it adds 4 cells; a list already at or over the limit adds
  // none.
  while (index < g.InventorySlot)
    place("EmptySlot_" + std::to_string(index), "cell_alt")->interactable = false;
  // No price means no buy cell, as at the largest inventory or with an unusable table entry.
  if (const auto cost = Inventory::BuySlotCost(BuySlotTable(), g.InventorySlot)) {
    BuySlotCost = *cost;
    auto* buy = place("BuySlot", "btn_green");
    auto* txt = ui::factory::MakeText(buy->gameObject(), "txtCost", std::to_string(*cost), 36.f, {0.5f, 0.5f},
                                      {0.f, 0.f}, {140.f, 60.f}, Color::White());
    txt->bold = true;
    txt->alignment = ui::TextAnchor::MiddleCenter;
    txt->raycastTarget = false;
    buy->onClick.AddListener([self] {
      if (auto* p = self.Get()) p->OnBuySlot();
    });
  }
}

// Returns true only if the item reached the board. A full board or an id no longer in the list
// gives false without a redraw.
bool InventoryPanelController::OnItemClick(const std::string& instanceId) {
  auto* data = DataController::Existing();
  InventoryHolder* holder = InventoryHolder::Current();
  BoardController* board = holder ? holder->board() : nullptr;
  if (!data || !data->gameData || !board) return false;
  if (!Inventory::TakeOut(board->model(), data->gameData->IIDInInventory, instanceId)) return false;
  board->MarkDirty();
  holder->UpdateText();
  if (auto* bus = MessageManager::Instance())
    bus->SendMessage(Message(WexelMessageType::OnItemOnBoardChange));
  // The redraw comes last because it destroys the cell whose click is running, and instanceId may
  // live in that cell's listener.
  SetUpData();
  return true;
}

void InventoryPanelController::OnBuySlot() {
  auto* data = DataController::Existing();
  if (!data || !data->gameData) return;
  // The price is read again at the click instead of being taken from the label, so the charge
  // follows the current table and slot count.
  const auto cost = Inventory::BuySlotCost(BuySlotTable(), data->gameData->InventorySlot);
  if (!cost) return;
  // Exactly enough gems will do: 10 gems buy a slot priced 10 and leave 0.
  if (data->Gem() < *cost) {
    // Below level 5 the "not enough gems" text fades in over half a second; from level 5 on the
    // gem shop opens instead.
    if (data->Level() < 5) {
      engine::Ref<InventoryPanelController> self(this);
      engine::Tween::Value<float>(0.f, 1.f, 0.5f, [self](float a) {
        if (auto* p = self.Get()) p->textNoti->color.a = a;
      });
    } else {
      Service<StorePopupService>::Get().OpenGemsShop();
    }
    return;
  }
  data->gameData->InventorySlot += 1;
  data->SetGem(data->Gem() - *cost);
  if (auto* config = FirebaseServiceController::Existing())
    config->LogSpend("gem", *cost, "gem_spend_inventory");
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::OnDataChange));
  // With the slot count already raised, this redraw shows the new free cell and the price of the
  // slot after it.
  SetUpData();
  if (auto* h = InventoryHolder::Current()) h->UpdateText();
}

void InventoryPanelController::OnHide() {
  if (auto* data = DataController::Existing()) data->inventoryShow = false;
  BasePanel::OnHide();
}

}  // namespace mk
