/*
 * Builds the strip of order cards and keeps it in step with the board, the level queue and the
 * daily list. Start fills the row from the queue and the save record, then bus messages drive it:
 * a board change re-scores and re-sorts the cards, and a queue update appends one.
 * taskItemControllers is the shared state, and the order of the card objects under TaskContainer
 * is rewritten from it after each sort. A finished card takes itself out through RemoveCard and
 * then calls CheckFinishAllTask, which decides the level button and reconciles the daily cards.
 */
#include "progression/NewTaskUIController.h"

#include <algorithm>

#include "core/messaging/MessageManager.h"
#include "core/store/DataController.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiFactory.h"
#include "progression/NewTaskUIItemController.h"
#include "progression/OrderCardRules.h"
#include "progression/PanelLevelController.h"
#include "progression/TaskQueueManagerSimple.h"
#include "progression/daily/DailyTasksManager.h"
#include "progression/daily/DailytaskUIController.h"
#include "ui/popup/PopupView.h"

namespace mk {

namespace {
namespace ui = engine::ui::factory;
// NewTaskUIItemController.cpp declares the card's real size with its own constant. FitCards
// computes the row from this one, so the two must change together.
constexpr float kCardWidth = 250.f;
constexpr float kCardSpacing = 12.f;
constexpr float kStripWidth = 1080.f;
constexpr float kStripHeight = 372.f;
constexpr float kRowInset = 14.f;  // left and right of the cards
constexpr float kRowTop = 21.f;
// One list serves both subscribing and unsubscribing. A type added here also needs a case in
// Handle, or its messages are dropped.
constexpr WexelMessageType kTypes[] = {WexelMessageType::OnItemOnBoardChange,
                                       WexelMessageType::OnBackToMergeScene,
                                       WexelMessageType::OnTaskQueueUpdated};
}  // namespace

NewTaskUIController* NewTaskUIController::Build() {
  auto* root = ui::MakeCanvas(kCanvasName, 50)->gameObject();
  auto* strip = ui::MakeImage(root, "Strip", engine::art::kInterfaceAtlas, "panel_dark", {0.5f, 1.f},
                              {0.f, -160.f}, {kStripWidth, kStripHeight});
  strip->color = engine::Color{1.f, 1.f, 1.f, 0.55f};
  strip->type = engine::ui::Image::Type::Sliced;
  // The cards keep their size; a row wider than the strip scrolls sideways.
  // The viewport is the strip, so a card's glow and its ready pulse are not cut.
  auto* viewport = engine::ui::RectTransform::Create("TaskViewport", root);
  viewport->Place({0.5f, 1.f}, {0.f, -160.f}, {kStripWidth, kStripHeight});
  viewport->gameObject()->AddComponent<engine::ui::RectMask2D>();
  // Clear but hit, so a drag between the cards scrolls too.
  viewport->gameObject()->AddComponent<engine::ui::Image>()->color = engine::Color{1.f, 1.f, 1.f, 0.f};
  auto* container = engine::ui::RectTransform::Create("TaskContainer", viewport->gameObject());
  // Anchor and pivot sit at the viewport's top left, so x is 0 with the first card in view and
  // negative once scrolled. FitCards and ScrollToStart rely on that.
  container->SetAnchors({0.f, 1.f}, {0.f, 1.f});
  container->SetPivot({0.f, 1.f});
  container->SetSizeDelta({kStripWidth, kStripHeight});
  container->SetAnchoredPosition({});
  auto* scroll = viewport->gameObject()->AddComponent<engine::ui::ScrollRect>();
  scroll->content = container;
  scroll->vertical = false;
  scroll->movementType = engine::ui::ScrollRect::MovementType::Clamped;
  auto* layout = container->gameObject()->AddComponent<engine::ui::HorizontalLayoutGroup>();
  layout->spacing = kCardSpacing;
  layout->padding = {kRowInset, kRowInset, kRowTop, 0.f};
  auto* row = root->AddComponent<NewTaskUIController>();
  row->TaskContainer = container->gameObject();
  auto* finishAll = ui::MakeButton(root, "BtnFinishAll", popup::Tr("txt_level_complete", "Level complete!"),
                                   "btn_yellow", {0.5f, 1.f}, {0.f, -300.f}, {520.f, 110.f});
  finishAll->onClick.AddListener([] { PanelLevelController::Spawn(); });
  row->BtnFinishAll = finishAll->gameObject();
  // Hidden until CheckFinishAllTask finds the level's orders done.
  row->BtnFinishAll->SetActive(false);
  PanelLevelController::BuildLevelBadge(root);
  return row;
}

void NewTaskUIController::Start() { SetUpData(); }

void NewTaskUIController::OnDestroy() { RemoveSubcriber(); }

void NewTaskUIController::SetUpData() {
  // The flag keeps a second SetUpData from subscribing twice. Without a bus it stays false, so a
  // later call can still subscribe.
  if (auto* bus = MessageManager::Instance(); bus && !subscribed_) {
    for (auto type : kTypes) bus->AddSubcriber(type, this);
    subscribed_ = true;
  }
  auto* data = DataController::Instance();
  const int level = data->Level();
  auto* queues = TaskQueueManagerSimple::Instance();
  // The queue receives the level's orders before it is asked for the active ones below.
  if (const auto* pld = data->GetPlayerLevelData(level); pld && !pld->TaskRequire.empty()) {
    queues->InitializeLevelQueue(level, pld->TaskRequire);
  }
  const auto active = queues->GetActiveTasks(level);
  if (active.empty()) {
    engine::Log::Debug("[TaskQueue] no active orders for level {}; showing the current ones", level);
    const auto current = data->ListGameCurrentTasks;
    // The limit counts list entries, not cards: an entry that AddCard skips still uses up a place.
    for (std::size_t i = 0; i < current.size() && i < TaskQueueManagerSimple::MAX_ACTIVE_TASKS; ++i) {
      AddCard(current[i].TaskID);
    }
  } else {
    for (const auto& id : active) AddCard(id);
  }
  if (auto* game = data->GetGameData()) {
    for (const auto& kv : game->ListCurrentDailyTasks) InitDailyTaskItem(kv);
  }
  // Both run after the cards exist. CheckCanCompleteTask returns early on an empty row, but
  // CheckFinishAllTask must still run then, since that is when the level button may be due.
  CheckCanCompleteTask();
  CheckFinishAllTask();
}

void NewTaskUIController::AddCard(const std::string& id) {
  const auto* row = DataController::Instance()->GetGameTaskData(id);
  // Unknown ids and orders that already have a card are skipped, so callers may pass the same id
  // again. The new card goes to the end; callers sort and fit the row afterwards.
  if (!row || GetNewTaskUIItemController(id)) return;
  auto* card = NewTaskUIItemController::Create(TaskContainer, this);
  card->SetUpData(*row);
  taskItemControllers.push_back(card);
}

void NewTaskUIController::Handle(const Message& message) {
  switch (message.type) {
    case WexelMessageType::OnItemOnBoardChange:
      CheckCanCompleteTask();
      break;
    case WexelMessageType::OnBackToMergeScene:
      RemoveSubcriber();
      break;
    case WexelMessageType::OnTaskQueueUpdated:
      // The new order's id is the message's first argument; without a string there, nothing
      // happens.
      if (const auto* id = message.Get<std::string>(0)) OnTaskQueueUpdated(*id);
      break;
    default:
      break;
  }
}

void NewTaskUIController::RemoveSubcriber() {
  if (auto* bus = MessageManager::Instance()) {
    for (auto type : kTypes) bus->RemoveSubcriber(type, this);
  }
  subscribed_ = false;
}

void NewTaskUIController::OnTaskQueueUpdated(const std::string& newTaskID) {
  if (!DataController::Instance()->GetGameTaskData(newTaskID)) return;
  AddCard(newTaskID);
  CheckCanCompleteTask();
}

void NewTaskUIController::CheckCanCompleteTask() {
  if (taskItemControllers.empty()) return;
  std::vector<int> scores;
  // The loop walks the live list, so a card's check must not add or remove cards. It may call
  // ScrollToStart, which only moves the row.
  for (auto* card : taskItemControllers) {
    card->CheckCanCompleteTask();
    scores.push_back(card->Score);
  }
  std::vector<NewTaskUIItemController*> sorted;
  // Scores {1, 102, 1} give the order {1, 0, 2}: the finishable card leads and the tied ones keep
  // their places.
  for (auto i : OrderByScore(scores)) sorted.push_back(taskItemControllers[i]);
  taskItemControllers = std::move(sorted);
  // Sending each card to the end in turn leaves the siblings in list order, which the layout group
  // follows.
  for (auto* card : taskItemControllers) card->gameObject()->SetAsLastSibling();
  FitCards();
}

void NewTaskUIController::CheckSaleItem() {
  for (auto* card : taskItemControllers) card->CheckSaleItem();
}

// Level orders and daily orders share the row; its width follows the cards,
// so the strip scrolls once they do not fit.
void NewTaskUIController::FitCards() {
  auto* rect = TaskContainer ? TaskContainer->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!rect) return;
  const float n = static_cast<float>(taskItemControllers.size());
  // Four cards need 1000 + 36 + 28 = 1064 and fit the 1080 strip; five need 1250 + 48 + 28 = 1326
  // and scroll. The inner max keeps an empty row from subtracting a gap.
  const float needed = n * kCardWidth + std::max(n - 1.f, 0.f) * kCardSpacing + 2.f * kRowInset;
  const float width = std::max(needed, kStripWidth);
  rect->SetSizeDelta({width, kStripHeight});
  // A row that lost cards does not stay scrolled past its end.
  if (rect->anchoredPosition().x < kStripWidth - width) rect->SetAnchoredPosition({kStripWidth - width, 0.f});
}

// A card that became finishable brings the row back to its start, where it now stands.
void NewTaskUIController::ScrollToStart() {
  auto* rect = TaskContainer ? TaskContainer->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!rect || rect->anchoredPosition().x == 0.f) return;
  if (auto* viewport = TaskContainer->parent()) {
    // Momentum left from a drag would otherwise work against the tween below.
    if (auto* scroll = viewport->GetComponent<engine::ui::ScrollRect>()) scroll->StopMovement();
  }
  // Each tween step looks the container up through the Ref, so a step that comes after it is gone
  // does nothing.
  engine::Ref<engine::ui::RectTransform> target(rect);
  engine::Tween::Value<float>(rect->anchoredPosition().x, 0.f, 0.3f, [target](float x) {
    if (auto* r = target.Get()) r->SetAnchoredPosition({x, 0.f});
  }).SetTarget(this);
}

void NewTaskUIController::CheckFinishAllTask() {
  auto* data = DataController::Instance();
  const auto* pld = data->GetPlayerLevelData(data->Level());
  // all_of is true for an empty list, so a level without orders shows the button at once. A
  // missing level record keeps it hidden.
  const bool allDone = pld && std::all_of(pld->TaskRequire.begin(), pld->TaskRequire.end(),
                                          [&](const std::string& id) { return data->IsDoneTask(id); });
  if (BtnFinishAll) BtnFinishAll->SetActive(allDone);
  PanelLevelController::RefreshLevelBadge();
  ResetCurrentDailyTasks();
}

void NewTaskUIController::InitDailyTaskItem(const KeyValue& kv) {
  // Skips an order that already has a card or that DailyTasksManager has no task for, which lets
  // ResetCurrentDailyTasks pass the whole list each time.
  if (GetNewTaskUIItemController(kv.Key) || !DailyTasksManager::Instance()->GetDailyGameTaskData(kv.Key))
    return;
  auto* card = DailytaskUIController::Create(TaskContainer, this);
  card->SetUpData(kv);
  taskItemControllers.push_back(card);
}

void NewTaskUIController::ResetCurrentDailyTasks() {
  const auto* game = DataController::Instance()->GetGameData();
  if (!game) return;
  const auto& orders = game->ListCurrentDailyTasks;
  auto listed = [&](const std::string& id) {
    return std::any_of(orders.begin(), orders.end(), [&](const KeyValue& kv) { return kv.Key == id; });
  };
  // Iterates over a copy because RemoveCard erases from taskItemControllers.
  for (auto* card : std::vector<NewTaskUIItemController*>(taskItemControllers)) {
    if (!card->IsDailyTask || listed(card->gameTask.TaskID)) continue;
    // The card leaves the list before it is destroyed, so no later pass reaches a dead pointer.
    RemoveCard(card);
    card->gameObject()->SetActive(false);
    engine::Destroy(card->gameObject());
  }
  // New cards stand at the end of the row until the next CheckCanCompleteTask sorts them.
  for (const auto& kv : orders) InitDailyTaskItem(kv);
  FitCards();
}

// Level and daily cards are searched alike by order id; null when the order has no card.
NewTaskUIItemController* NewTaskUIController::GetNewTaskUIItemController(const std::string& ID) const {
  for (auto* card : taskItemControllers) {
    if (card->gameTask.TaskID == ID) return card;
  }
  return nullptr;
}

// Only forgets the card and refits the row; destroying the object stays with the caller. A card
// not in the list changes nothing.
void NewTaskUIController::RemoveCard(NewTaskUIItemController* card) {
  taskItemControllers.erase(std::remove(taskItemControllers.begin(), taskItemControllers.end(), card),
                            taskItemControllers.end());
  FitCards();
}

}  // namespace mk
