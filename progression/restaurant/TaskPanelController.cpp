/*
 * Lists the level's current tasks as rows in a scrolling popup. Spawn builds the popup and its
 * scroll view, then SetUpData creates and fills a row for each task, orders the rows and lets
 * PlaceRows position them. Filling a row sets its `finishable` flag, which picks the row's button
 * and also influences its place in the list. Both buttons hand the task to
 * DecorationDataController and hide the list.
 */
#include "progression/restaurant/TaskPanelController.h"

#include <algorithm>

#include "core/audio/AudioController.h"
#include "core/store/DataController.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "progression/DecorationDataController.h"
#include "progression/tutorial/TutorialCatalogue.h"
#include "progression/tutorial/TutorialConditions.h"
#include "ui/cell/DisplayItem.h"
#include "ui/hub/UIController.h"
#include "ui/popup/PopupView.h"

namespace mk {

namespace ui = engine::ui::factory;

namespace {
// The list's view holds whole rows; more rows scroll.
constexpr int kVisibleRows = 5;
// Taken off each row's height, not added to the spacing: rows are 210 apart and 210 - 14 = 196
// high.
constexpr float kRowGap = 14.f;  // between two rows
constexpr float kCellSize = 120.f;
engine::Ref<TaskPanelController> g_panel;
}  // namespace

int TaskLevelRequired(const GameTask& task) {
  int level = 0;
  for (const auto& kv : task.UnlockRequirements) {
    if (kv.Key != "2") continue;
    // No break here, so a later entry with key "2" overwrites an earlier one: levels 5 and then 8
    // give 8. A value that is not a number counts as 0.
    level = kv.GetValueToIntOr(0);
  }
  return level;
}

// Decides both how a row or detail panel is laid out and whether the row is tested against the
// player's level or against items on the board.
bool IsLevelTask(const GameTask& task) { return task.TaskType == 4 || task.TaskType == 5; }

// --- a row ----------------------------------------------------------------------------

TaskItemController* TaskItemController::Create(engine::GameObject* parent) {
  // Builds the row with blank texts and no item cells. SetUpData has to follow, since it fills
  // these in and chooses between the two buttons.
  auto* rect = engine::ui::RectTransform::Create("TaskItem", parent);
  rect->Place({0.5f, 1.f}, {0.f, 0.f}, {900.f, TaskPanelController::kRowHeight - kRowGap});
  auto* go = rect->gameObject();
  auto* row = go->AddComponent<TaskItemController>();
  auto* back = ui::MakeImage(go, "Back", engine::art::kInterfaceAtlas, "cell", {0.5f, 0.5f}, {0.f, 0.f},
                             {900.f, TaskPanelController::kRowHeight - kRowGap});
  back->type = engine::ui::Image::Type::Sliced;
  // The background takes no pointer hits, leaving them to the buttons, the cells and the clear
  // backing of the scroll view.
  back->raycastTarget = false;
  // Room for two lines: a task that serves three dishes has a long title.
  row->taskTitle = popup::Label(go, "taskTitle", "", 28.f, {-130.f, 62.f}, {620.f, 68.f});
  row->goType1 = engine::ui::RectTransform::Create("goType1", go)->gameObject();
  auto* content = engine::ui::RectTransform::Create("Content", row->goType1);
  content->Place({0.5f, 0.5f}, {-140.f, -30.f}, {580.f, kCellSize});
  row->Content = content->gameObject();
  row->goType4_5 = engine::ui::RectTransform::Create("goType4_5", go)->gameObject();
  popup::Label(row->goType4_5, "Label", popup::Tr("txt_reach_level", "Reach level"), 30.f, {-240.f, -22.f},
               {300.f, 60.f});
  row->txtTaskDes = popup::Label(row->goType4_5, "txtTaskDes", "", 48.f, {-40.f, -22.f}, {120.f, 70.f});
  row->BtnFinish = popup::Button(go, "BtnFinish", popup::Tr("txt_finish", "Finish"), "btn_green",
                                 {330.f, 0.f}, {200.f, 96.f});
  popup::Bind<TaskItemController>(row->BtnFinish, row, [](TaskItemController& r) { r.OnBtnFinishClick(); });
  // Placed exactly over BtnFinish; SetUpData activates one of the two according to `finishable`.
  row->BtnGo =
      popup::Button(go, "BtnGo", popup::Tr("txt_go", "Go"), "btn_yellow", {330.f, 0.f}, {200.f, 96.f});
  popup::Bind<TaskItemController>(row->BtnGo, row, [](TaskItemController& r) { r.OnBtnGoClick(); });
  return row;
}

// Meant for a freshly created row: item cells are added to Content and none are removed, so a
// second call would put another set over the first.
void TaskItemController::SetUpData(const GameTask& task) {
  // Stored first because IsCompleteTask below and both button handlers read the task from this
  // field.
  gameTask = task;
  taskTitle->text = popup::Tr(task.TaskID + "_title", task.TaskID + "_title");
  const bool levelTask = IsLevelTask(task);
  goType1->SetActive(!levelTask);
  goType4_5->SetActive(levelTask);
  auto* data = DataController::Instance();
  if (levelTask) {
    const int level = TaskLevelRequired(task);
    txtTaskDes->text = std::to_string(level);
    // Reaching the level exactly is enough: for a required level of 6, level 6 is finishable and
    // level 5 is not.
    finishable = data->Level() >= level;
  } else {
    // Cells are lined up from the left edge, not centred. With Content 580 wide, the first centre
    // is -290 + 60 = -230, and the next is 132 further on, at -98.
    float x = -Content->GetComponent<engine::ui::RectTransform>()->sizeDelta().x / 2.f + kCellSize / 2.f;
    for (const auto& line : task.CompleteCondition) {
      const int count = line.GetValueToIntOr(0);
      const int held = data->CountItem(line.Key, false);
      auto* cell = DisplayItem::Create(Content, "Item_" + line.Key, {kCellSize, kCellSize}, false);
      cell->gameObject()->GetComponent<engine::ui::RectTransform>()->Place({0.5f, 0.5f}, {x, 0.f},
                                                                           {kCellSize, kCellSize});
      cell->SetUpData("icon_" + line.Key, line.Key, std::to_string(held) + "/" + std::to_string(count),
                      held >= count, held < count, false);
      // The click handler outlives the loop, so it holds a copy of the id and not a reference to
      // `line`.
      const std::string id = line.Key;
      if (auto* button = cell->gameObject()->GetComponent<engine::ui::Button>()) {
        button->onClick.AddListener([id] {
          if (auto* hub = UIController::Current()) hub->ShowLisItemByItemTypeID(id, nullptr);
        });
      }
      x += kCellSize + 12.f;
    }
    // For item tasks the data controller gives the verdict; the held counts worked out above only
    // feed the cells.
    finishable = IsCompleteTask();
  }
  BtnFinish->gameObject()->SetActive(finishable);
  BtnGo->gameObject()->SetActive(!finishable);
}

bool TaskItemController::IsCompleteTask() const {
  return DataController::Instance()->IsCompleteTask(gameTask.TaskID);
}

void TaskItemController::OnBtnFinishClick() {
  // Switched off before anything else, so the button takes no further click while the list is on
  // its way out.
  BtnFinish->interactable = false;
  if (auto* audio = AudioController::Instance()) audio->PlaySoundGamePlay("sfx_task_complete");
  // The list starts to hide before the detail is requested. Current may return null, in which case
  // only the detail step runs.
  if (auto* list = TaskPanelController::Current()) list->OnHide();
  DecorationDataController::Instance()->ShowTaskDetail(gameTask);
}

void TaskItemController::OnBtnGoClick() {
  DecorationDataController::Instance()->FocusTask(gameTask);
  if (auto* list = TaskPanelController::Current()) list->OnHide();
}

// --- the list ---------------------------------------------------------------------------

TaskPanelController* TaskPanelController::Current() { return g_panel.Get(); }

TaskPanelController* TaskPanelController::Spawn() {
  PopupView view = PopupView::Build(kObjectName, popup::Tr("txt_tasks", "Tasks"), {980.f, 1400.f}, true);
  auto* panel = view.root->AddComponent<TaskPanelController>();
  g_panel = engine::Ref<TaskPanelController>(panel);
  popup::Bind<TaskPanelController>(view.close, panel, [](TaskPanelController& p) { p.OnClickClose(); });
  auto* viewport = engine::ui::RectTransform::Create("TaskViewport", view.panel);
  // Five rows of 210 make the view 1050 high.
  viewport->Place({0.5f, 0.5f}, {0.f, -20.f}, {940.f, kRowHeight * kVisibleRows});
  viewport->gameObject()->AddComponent<engine::ui::RectMask2D>();
  // A clear backing, so a drag anywhere in the view scrolls it.
  viewport->gameObject()->AddComponent<engine::ui::Image>()->color = engine::Color{0.f, 0.f, 0.f, 0.f};
  auto* content = engine::ui::RectTransform::Create("TaskContent", viewport->gameObject());
  // Anchored and pivoted at the top centre, so when PlaceRows sets the height the content grows
  // downward and the first row stays at the top.
  content->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
  content->SetPivot({0.5f, 1.f});
  content->SetSizeDelta({940.f, 0.f});
  content->SetAnchoredPosition({});
  auto* scroll = viewport->gameObject()->AddComponent<engine::ui::ScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;
  scroll->movementType = engine::ui::ScrollRect::MovementType::Clamped;
  panel->TaskContent = content->gameObject();
  if (auto* data = DataController::Existing()) data->showPopup = true;
  panel->SetUpData();
  panel->OnShow(PanelType::none);
  return panel;
}

void TaskPanelController::SetUpData() {
  auto* data = DataController::Instance();
  // Rows put at the front each go ahead of those put there earlier, so their task order is
  // reversed, while the rest keep theirs. If B and C of tasks A, B, C are finishable, the list
  // ends as C, B, A.
  for (const GameTask& task : data->ListGameCurrentTasks) {
    auto* row = TaskItemController::Create(TaskContent);
    row->SetUpData(task);
    // A finishable row moves to the front in its own set-up; a type-4 task then moves there too.
    if (row->finishable || task.TaskType == 4)
      taskItemControllers.insert(taskItemControllers.begin(), row);
    else
      taskItemControllers.push_back(row);
  }
  // Positions follow from the index, so this has to wait until the order is final.
  PlaceRows();
  // The list tutorial starts only while it is not done and its task is already complete, which
  // means there is a finishable task to show.
  if (!data->IsDoneTutorial(std::string(TutorialConditions::kListTutorial.tutorial)) &&
      data->IsCompleteTask(std::string(TutorialConditions::kListTutorial.task)))
    TutorialCatalogue::Start(std::string(TutorialConditions::kListTutorial.tutorial));
}

void TaskPanelController::PlaceRows() {
  // The content height follows the row count: three rows take 630 and fit in the view, six take
  // 1260 and have to scroll.
  if (auto* content = TaskContent ? TaskContent->GetComponent<engine::ui::RectTransform>() : nullptr)
    content->SetSizeDelta({940.f, kRowHeight * static_cast<float>(taskItemControllers.size())});
  for (std::size_t i = 0; i < taskItemControllers.size(); ++i) {
    auto* rect = taskItemControllers[i]->gameObject()->GetComponent<engine::ui::RectTransform>();
    // Hung from the list's top, pivoted at its middle like the cells inside it expect.
    rect->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    rect->SetPivot({0.5f, 0.5f});
    // The extra half row puts the pivot at the row's middle: row 0 sits at -105 and row 1 at -315.
    rect->SetAnchoredPosition({0.f, -kRowHeight * (static_cast<float>(i) + 0.5f)});
  }
}

// Compares whole ids and returns null when no row carries the task, so callers have to check the
// result.
TaskItemController* TaskPanelController::GetTaskItemController(const std::string& TaskID) const {
  for (auto* row : taskItemControllers) {
    if (row->gameTask.TaskID == TaskID) return row;
  }
  return nullptr;
}

void TaskPanelController::OnHide() {
  // Hiding the list is its close: the popup flag clears and it goes after "Disappear".
  if (!IsClosing()) {
    Close();
    return;
  }
  // Reached only when closing is already under way, so a repeated call goes to the base class and
  // does not start another Close.
  BasePanel::OnHide();
}

}  // namespace mk
