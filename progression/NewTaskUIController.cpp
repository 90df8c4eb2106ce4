#include "progression/NewTaskUIController.h"

#include <algorithm>

#include "core/messaging/MessageManager.h"
#include "core/store/DataController.h"
#include "platform/Log.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Layout.h"
#include "platform/ui/UiFactory.h"
#include "progression/NewTaskUIItemController.h"
#include "progression/OrderCardRules.h"
#include "progression/PanelLevelController.h"
#include "progression/TaskQueueManagerSimple.h"
#include "progression/daily/DailyTasksManager.h"
#include "progression/daily/DailytaskUIController.h"

namespace mk {

namespace {
namespace ui = engine::ui::factory;
constexpr float kRowWidth = 1052.f;
constexpr float kRowHeight = 330.f;
constexpr float kCardWidth = 250.f;
constexpr float kCardSpacing = 12.f;
constexpr WexelMessageType kTypes[] = {WexelMessageType::OnItemOnBoardChange,
                                       WexelMessageType::OnBackToMergeScene,
                                       WexelMessageType::OnTaskQueueUpdated};
}  // namespace

NewTaskUIController* NewTaskUIController::Build() {
  auto* root = ui::MakeCanvas(kCanvasName, 50)->gameObject();
  auto* strip = ui::MakeImage(root, "Strip", engine::art::kInterfaceAtlas, "panel_dark", {0.5f, 1.f},
                              {0.f, -160.f}, {1080.f, 372.f});
  strip->color = engine::Color{1.f, 1.f, 1.f, 0.55f};
  strip->type = engine::ui::Image::Type::Sliced;
  auto* container = engine::ui::RectTransform::Create("TaskContainer", root);
  container->Place({0.f, 1.f}, {14.f, -181.f}, {kRowWidth, kRowHeight});
  auto* layout = container->gameObject()->AddComponent<engine::ui::HorizontalLayoutGroup>();
  layout->spacing = kCardSpacing;
  auto* row = root->AddComponent<NewTaskUIController>();
  row->TaskContainer = container->gameObject();
  auto* finishAll = ui::MakeButton(root, "BtnFinishAll", "Level complete!", "btn_yellow", {0.5f, 1.f},
                                   {0.f, -300.f}, {520.f, 110.f});
  finishAll->onClick.AddListener([] { PanelLevelController::Spawn(); });
  row->BtnFinishAll = finishAll->gameObject();
  row->BtnFinishAll->SetActive(false);
  PanelLevelController::BuildLevelBadge(root);
  return row;
}

void NewTaskUIController::Start() { SetUpData(); }

void NewTaskUIController::OnDestroy() { RemoveSubcriber(); }

void NewTaskUIController::SetUpData() {
  if (auto* bus = MessageManager::Instance(); bus && !subscribed_) {
    for (auto type : kTypes) bus->AddSubcriber(type, this);
    subscribed_ = true;
  }
  auto* data = DataController::Instance();
  const int level = data->Level();
  auto* queues = TaskQueueManagerSimple::Instance();
  if (const auto* pld = data->GetPlayerLevelData(level); pld && !pld->TaskRequire.empty()) {
    queues->InitializeLevelQueue(level, pld->TaskRequire);
  }
  const auto active = queues->GetActiveTasks(level);
  if (active.empty()) {
    engine::Log::Debug("[TaskQueue] no active orders for level {}; showing the current ones", level);
    const auto current = data->ListGameCurrentTasks;
    for (std::size_t i = 0; i < current.size() && i < TaskQueueManagerSimple::MAX_ACTIVE_TASKS; ++i) {
      AddCard(current[i].TaskID);
    }
  } else {
    for (const auto& id : active) AddCard(id);
  }
  if (auto* game = data->GetGameData()) {
    for (const auto& kv : game->ListCurrentDailyTasks) InitDailyTaskItem(kv);
  }
  CheckCanCompleteTask();
  CheckFinishAllTask();
}

void NewTaskUIController::AddCard(const std::string& id) {
  const auto* row = DataController::Instance()->GetGameTaskData(id);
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
  for (auto* card : taskItemControllers) {
    card->CheckCanCompleteTask();
    scores.push_back(card->Score);
  }
  std::vector<NewTaskUIItemController*> sorted;
  for (auto i : OrderByScore(scores)) sorted.push_back(taskItemControllers[i]);
  taskItemControllers = std::move(sorted);
  for (auto* card : taskItemControllers) card->gameObject()->SetAsLastSibling();
  FitCards();
}

// Level orders and daily orders share the strip: more cards than it holds
// are drawn smaller, so every customer stays in view.
void NewTaskUIController::FitCards() {
  auto* rect = TaskContainer ? TaskContainer->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!rect) return;
  const float n = static_cast<float>(taskItemControllers.size());
  const float needed = n * kCardWidth + std::max(n - 1.f, 0.f) * kCardSpacing;
  const float scale = needed > kRowWidth ? kRowWidth / needed : 1.f;
  TaskContainer->transform().SetLocalScale({scale, scale});
  rect->SetSizeDelta({kRowWidth / scale, kRowHeight});
}

void NewTaskUIController::CheckFinishAllTask() {
  auto* data = DataController::Instance();
  const auto* pld = data->GetPlayerLevelData(data->Level());
  const bool allDone = pld && std::all_of(pld->TaskRequire.begin(), pld->TaskRequire.end(),
                                          [&](const std::string& id) { return data->IsDoneTask(id); });
  if (BtnFinishAll) BtnFinishAll->SetActive(allDone);
  PanelLevelController::RefreshLevelBadge();
  ResetCurrentDailyTasks();
}

void NewTaskUIController::InitDailyTaskItem(const KeyValue& kv) {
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
  for (auto* card : std::vector<NewTaskUIItemController*>(taskItemControllers)) {
    if (!card->IsDailyTask || listed(card->gameTask.TaskID)) continue;
    RemoveCard(card);
    card->gameObject()->SetActive(false);
    engine::Destroy(card->gameObject());
  }
  for (const auto& kv : orders) InitDailyTaskItem(kv);
  FitCards();
}

NewTaskUIItemController* NewTaskUIController::GetNewTaskUIItemController(const std::string& ID) const {
  for (auto* card : taskItemControllers) {
    if (card->gameTask.TaskID == ID) return card;
  }
  return nullptr;
}

void NewTaskUIController::RemoveCard(NewTaskUIItemController* card) {
  taskItemControllers.erase(std::remove(taskItemControllers.begin(), taskItemControllers.end(), card),
                            taskItemControllers.end());
  FitCards();
}

}  // namespace mk
