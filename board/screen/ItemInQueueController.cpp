/*
 * Shows the front item of the incoming queue as a button and moves it to the board on a tap.
 * InitInQueueItem builds the button from the saved queue, or only refreshes the count if one
 * exists. OnClick lets go of its own button before removing the item from the queue, so the next
 * one can be built during that removal. g_button holds the current button and decides between
 * building and refreshing.
 */
#include "board/screen/ItemInQueueController.h"

#include "board/BoardController.h"
#include "core/messaging/MessageManager.h"
#include "core/registry/ResourceHelper.h"
#include "core/store/DataController.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/hub/UIController.h"

namespace mk {

namespace ui = engine::ui;

namespace {
// The one current button; empty when none is shown.
engine::Ref<ItemInQueueController> g_button;

// Null when the registry, its board object or the component is absent; OnClick then leaves the
// item in the queue.
BoardController* MainBoard() {
  auto* registry = ResourceHelper::Existing();
  auto* object = registry ? registry->BoardController.Get() : nullptr;
  return object ? object->GetComponent<BoardController>() : nullptr;
}
}  // namespace

ItemInQueueController* ItemInQueueController::Current() { return g_button.Get(); }

void ItemInQueueController::InitInQueueItem() {
  // An existing button keeps its item and icon; only the number changes.
  if (auto* existing = g_button.Get()) {
    existing->UpDateNumber();
    return;
  }
  auto* hub = UIController::Current();
  engine::GameObject* holder = hub ? hub->tfInQueue.Get() : nullptr;
  auto* data = DataController::Existing();
  if (!holder || !data || !data->gameData) return;
  // An empty queue hides the holder, and a later call with an item shows it again.
  const auto& queue = data->gameData->ListItemInQueue;
  if (queue.empty()) {
    holder->SetActive(false);
    return;
  }
  holder->SetActive(true);
  auto* button =
      ui::factory::MakeButton(holder, kName, "", "btn_yellow", {0.5f, 0.5f}, {0.f, 0.f}, {150.f, 150.f});
  auto* self = button->gameObject()->AddComponent<ItemInQueueController>();
  self->icon = ui::factory::MakeImage(button->gameObject(), "Icon", engine::art::kItemAtlas, "icon_204_4_1",
                                      {0.5f, 0.5f}, {0.f, 0.f}, {120.f, 120.f});
  self->icon->raycastTarget = false;
  auto* badge = ui::factory::MakeImage(button->gameObject(), "notification", engine::art::kInterfaceAtlas,
                                       "btn_red", {1.f, 1.f}, {10.f, 10.f}, {64.f, 64.f});
  badge->raycastTarget = false;
  self->notification = badge->gameObject();
  self->txtNumber = ui::factory::MakeText(badge->gameObject(), "txtNumber", "", 34.f, {0.5f, 0.5f},
                                          {0.f, 0.f}, {64.f, 64.f}, engine::Color::White());
  self->txtNumber->bold = true;
  self->txtNumber->alignment = ui::TextAnchor::MiddleCenter;
  self->txtNumber->raycastTarget = false;
  engine::Ref<ItemInQueueController> ref(self);
  button->onClick.AddListener([ref] {
    if (auto* b = ref.Get()) b->OnClick();
  });
  // Registered before SetUpData, which fills in the icon and the count.
  g_button = ref;
  self->SetUpData(queue.front());
}

void ItemInQueueController::SetUpData(const IngameItemData& record) {
  iid = record;
  const ItemDataBase* kind = DataController::Instance()->GetItemDataBase(record.ID);
  // The kind's IconID is preferred, then the item id. An unknown kind overrides both with the
  // placeholder icon.
  std::string iconId = kind && !kind->IconID.empty() ? kind->IconID : record.ID;
  if (!kind) iconId = "204_4_1";
  icon->SetSprite(engine::art::kItemAtlas, "icon_" + iconId);
  UpDateNumber();
}

void ItemInQueueController::UpDateNumber() {
  auto* data = DataController::Existing();
  const int count = data ? data->CountItemInQueue() : 0;
  txtNumber->text = std::to_string(count);
  // The badge appears from two waiting items on; a single item shows only its icon.
  notification->SetActive(count > 1);
}

void ItemInQueueController::OnClick() {
  BoardController* board = MainBoard();
  if (!board) return;
  const auto cell = board->model().GetRandomEmptyItemHolder();
  if (!cell) return;  // a full board: the item keeps waiting
  // The spawn uses this copy with the chosen cell, while iid stays unchanged to identify the queue
  // entry to remove.
  IngameItemData record = iid;
  record.Point = *cell;
  const std::string id = record.ID;
  // Must be emptied before RemoveItemInQueue: InitInQueueItem would otherwise find this button and
  // only refresh its number, and no button for the next item would be made.
  g_button = {};
  gameObject()->SetActive(false);
  engine::Destroy(gameObject());
  DataController::Instance()->RemoveItemInQueue(iid);  // builds the next button, or hides the holder
  board->model().SpawnRecord(record, *cell, *cell);
  board->MarkDirty();
  // Only the id is captured, because this button is already on its way out when the message is
  // sent.
  engine::Tween::DelayedCall(
      0.06f,
      [id] {
        if (auto* bus = MessageManager::Instance()) {
          bus->SendMessage(
              Message(WexelMessageType::OnItemSpawned, {MessageValue(id), MessageValue(ITEM_STATUS::NONE)}));
        }
      },
      false);
}

void ItemInQueueController::OnDestroy() {
  // The next button may already be registered when this one is destroyed, so only its own
  // registration is cleared.
  if (g_button.Get() == this) g_button = {};
}

}  // namespace mk
