/*
 * Shows one task in a popup and carries its claim through. Spawn lays out the controls and hands
 * over to Build, which decides from the task's state what is visible. A press on the claim button
 * goes through OnClickClaim to ClaimRoutine; that calls the static Claim for the saved data, then
 * applies the furniture skin, starts a follow-up tutorial if there is one, and closes the panel.
 * Spawn must set the task and create the controls before Build, which uses them without null
 * checks.
 */
#include "progression/restaurant/TaskDetailPanel.h"

#include "core/config/FirebaseServiceController.h"
#include "core/messaging/MessageManager.h"
#include "core/store/DataController.h"
#include "monetization/AdsController.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/DecorationDataController.h"
#include "progression/ProgressionRewards.h"
#include "progression/TaskQueueManagerSimple.h"
#include "progression/restaurant/RestaurantScreen.h"
#include "progression/restaurant/TaskPanelController.h"
#include "progression/tutorial/TutorialCatalogue.h"
#include "progression/tutorial/TutorialConditions.h"
#include "ui/cell/DisplayItem.h"
#include "ui/hub/UIController.h"
#include "ui/popup/PopupView.h"

namespace mk {

namespace {

constexpr float kCellSize = 130.f;
constexpr const char* kRefillProducer = "1_2_4";
engine::Ref<TaskDetailPanel> g_panel;

// A row of item cells under `parent`, centred, each opening the item's merge chain.
void CellRow(engine::GameObject* parent, const std::vector<KeyValue>& lines, bool counts) {
  auto* data = DataController::Instance();
  // The x of the first cell's centre, chosen so that the row is centred on 0. The pitch is 130 +
  // 16 = 146, so three items sit at -146, 0 and 146, and a single item sits at 0.
  float x = -(static_cast<float>(lines.size()) - 1.f) * (kCellSize + 16.f) / 2.f;
  for (const auto& line : lines) {
    auto* cell = DisplayItem::Create(parent, "Item_" + line.Key, {kCellSize, kCellSize}, false, !counts);
    cell->gameObject()->GetComponent<engine::ui::RectTransform>()->Place({0.5f, 0.5f}, {x, 0.f},
                                                                         {kCellSize, kCellSize});
    if (counts) {
      const int count = line.GetValueToIntOr(0);
      const int held = data->CountItem(line.Key, false);
      // The label reads held/needed, such as "1/3". The first two flags are opposites, so a cell
      // is marked either as satisfied or as lacking, and holding exactly the needed count is
      // satisfied.
      cell->SetUpData("icon_" + line.Key, line.Key, std::to_string(held) + "/" + std::to_string(count),
                      held >= count, held < count, false);
    } else {
      cell->SetUpData("icon_" + line.Key, line.Key, popup::Tr("name_" + line.Key, "name_" + line.Key), false,
                      true, false);
    }
    // The listener runs long after this loop, so it captures its own copy of the id; a reference
    // to `line` would dangle by then.
    const std::string id = line.Key;
    if (auto* button = cell->gameObject()->GetComponent<engine::ui::Button>()) {
      button->onClick.AddListener([id] {
        if (auto* hub = UIController::Current()) hub->ShowLisItemByItemTypeID(id, nullptr);
      });
    }
    x += kCellSize + 16.f;
  }
}

// Cuts the text at each underscore and keeps empty pieces: "1_4_2" gives "1", "4", "2", and an
// empty text gives one empty piece. The result therefore has at least one element.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find('_', start);
    // With no underscore left, `at` is npos and the length is huge; substr cuts it to what
    // remains, so the last piece needs no special case.
    parts.push_back(text.substr(start, at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

}  // namespace

TaskDetailPanel* TaskDetailPanel::Current() { return g_panel.Get(); }

TaskDetailPanel* TaskDetailPanel::Spawn(const GameTask& task) {
  PopupView view = PopupView::Build(kObjectName, popup::Tr(task.TaskID + "_title", task.TaskID + "_title"),
                                    {940.f, 1000.f}, true);
  auto* panel = view.root->AddComponent<TaskDetailPanel>();
  g_panel = engine::Ref<TaskDetailPanel>(panel);
  // The panel keeps its own copy of the task, so it does not depend on the caller's object during
  // the later claim.
  panel->task = task;
  panel->closeBtn = view.close;
  popup::Bind<TaskDetailPanel>(view.close, panel, [](TaskDetailPanel& p) { p.OnClickClose(); });
  auto* conditions = engine::ui::RectTransform::Create("conditions", view.panel);
  conditions->Place({0.5f, 0.5f}, {0.f, 200.f}, {860.f, kCellSize});
  panel->conditions = conditions->gameObject();
  panel->levelCondition = engine::ui::RectTransform::Create("levelCondition", view.panel)->gameObject();
  popup::Label(panel->levelCondition, "Label", popup::Tr("txt_reach_level", "Reach level"), 36.f,
               {-80.f, 200.f}, {360.f, 70.f});
  panel->unlockDescription =
      popup::Label(panel->levelCondition, "unlockDescription", "", 56.f, {130.f, 200.f}, {140.f, 80.f});
  popup::Label(view.panel, "RewardsLabel", popup::Tr("txt_rewards", "Rewards"), 36.f, {0.f, 40.f},
               {600.f, 60.f});
  auto* rewards = engine::ui::RectTransform::Create("rewards", view.panel);
  rewards->Place({0.5f, 0.5f}, {0.f, -90.f}, {860.f, kCellSize});
  panel->rewards = rewards->gameObject();
  // Claim and play occupy the same spot. Build activates exactly one of them, so they do not
  // overlap on screen.
  panel->claimBtn = popup::Button(view.panel, "claimBtn", popup::Tr("txt_claim", "Claim"), "btn_green",
                                  {0.f, -330.f}, {320.f, 120.f});
  popup::Bind<TaskDetailPanel>(panel->claimBtn, panel, [](TaskDetailPanel& p) { p.OnClickClaim(); });
  panel->playBtn = popup::Button(view.panel, "playBtn", popup::Tr("txt_play", "Play"), "btn_blue",
                                 {0.f, -330.f}, {320.f, 120.f});
  popup::Bind<TaskDetailPanel>(panel->playBtn, panel, [](TaskDetailPanel& p) { p.OnClickPlay(); });
  panel->Build();
  if (auto* data = DataController::Existing()) data->showPopup = true;
  panel->OnShow(PanelType::none);
  return panel;
}

// A complete task offers only the claim button, with neither play nor close; an incomplete one
// offers play and close instead.
void TaskDetailPanel::Build() {
  auto* data = DataController::Instance();
  const bool complete = data->IsCompleteTask(task.TaskID);
  claimBtn->gameObject()->SetActive(complete);
  playBtn->gameObject()->SetActive(!complete);
  closeBtn->gameObject()->SetActive(!complete);
  const bool levelTask = IsLevelTask(task);
  levelCondition->SetActive(levelTask);
  // A level task shows the level number in place of item cells, so its conditions row stays empty.
  if (levelTask) {
    unlockDescription->text = std::to_string(TaskLevelRequired(task));
  } else {
    CellRow(conditions, task.CompleteCondition, true);
  }
  // Leaving here also skips the tutorial check below, so a task without rewards does not start the
  // first-task tutorial from this panel.
  if (task.Rewards.empty()) return;
  CellRow(rewards, task.Rewards, false);
  if (task.TaskID == TutorialConditions::kFirstTaskTutorial.task)
    TutorialCatalogue::Start(TutorialConditions::kFirstTaskTutorial.tutorial);
}

void TaskDetailPanel::OnClickClaim() {
  // ClaimRoutine switches `interactable` off, so a repeated call while a claim is running does not
  // start a second one.
  if (!claimBtn->interactable) return;
  StartCoroutine(ClaimRoutine());
}

void TaskDetailPanel::OnClickPlay() {
  if (auto* menu = restaurant::MainMenuState::Current()) menu->OnClickStartBtn();
  OnClickClose();
}

void TaskDetailPanel::OnClickClose() { Close(); }

void TaskDetailPanel::OnHide() { BasePanel::OnHide(); }

bool TaskDetailPanel::Claim(const GameTask& task) {
  auto* data = DataController::Instance();
  // Both conditions matter: a complete task that is already on the done list must not pay its
  // rewards again.
  if (data->IsDoneTask(task.TaskID) || !data->IsCompleteTask(task.TaskID)) {
    engine::Log::Warning("task {} cannot be claimed: it is done or the board lacks its items", task.TaskID);
    return false;
  }
  // A task still waiting in the level's queue leaves it, so it never shows as a card.
  TaskQueueManagerSimple::Instance()->RemoveQueuedTask(data->Level(), task.TaskID);
  // The items, the task lists, the done list and the promotion of the next waiting task.
  if (!data->OnFinishTask(task)) return false;
  FirebaseServiceController::Instance()->SetUserProperty("task_played", task.TaskID);
  // Exact task ids are compared, so other tasks leave the producer alone. If the lookup finds no
  // such producer, the step is skipped and the claim goes on.
  if (task.TaskID == "0_1_1" || task.TaskID == "0_1_2" || task.TaskID == "0_1_3") {
    // The first tasks leave the first producer ready to tap again.
    if (IngameItemData* producer = data->GetRandomIngameItemData(kRefillProducer, false)) {
      producer->Stack = 1;
      producer->CurrentItemCandrop = 2;
    }
  }
  data->ReCheckGameTask();
  GrantProgressionRewards(task.Rewards, RewardSource::RestaurantClaim);
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::OnDataChange));
  // Saving comes last so that this one write includes the finished task, the producer's new values
  // and the rewards.
  data->SaveData(false);
  return true;
}

// Walks kClaimTutorials in table order and returns the first entry for this task whose tutorial is
// not done. If a task has several entries, a finished one gives way to the next.
std::string TaskDetailPanel::FollowUpTutorial(const std::string& taskId) {
  auto* data = DataController::Instance();
  for (const auto& [tutorial, task] : TutorialConditions::kClaimTutorials)
    if (taskId == task && !data->IsDoneTutorial(std::string(tutorial))) return std::string(tutorial);
  return "";
}

engine::Routine TaskDetailPanel::ClaimRoutine() {
  engine::Log::Debug("claiming task {}", task.TaskID);
  claimBtn->interactable = false;
  // A refused claim closes the panel at once, with no wait, skin or tutorial.
  if (!Claim(task)) {
    OnClickClose();
    co_return;
  }
  co_await engine::WaitForSecondsRealtime{1.f};
  // Needs at least three pieces; the first is not used. "1_4_2" sets skin 2 on piece 4, while a
  // shorter id simply changes no furniture.
  const auto parts = Split(task.FunitureID);
  if (parts.size() > 2) {
    // std::stoi throws on text that does not start with a number and on values beyond int.
    // Catching that here lets the routine go on to the tutorial and the close.
    try {
      DecorationDataController::Instance()->SetDecorationSkin(std::stoi(parts[1]), std::stoi(parts[2]), true);
    } catch (const std::exception&) {
      engine::Log::Warning("task {} names the furniture '{}', which is not a piece and skin", task.TaskID,
                           task.FunitureID);
    }
  }
  const std::string tutorial = FollowUpTutorial(task.TaskID);
  // The catalogue is asked first, so an id it does not have neither hides the banner nor starts
  // anything.
  if (!tutorial.empty() && TutorialCatalogue::Has(tutorial)) {
    // The banner would sit over the buttons the tutorial points at.
    if (auto* ads = AdsController::Existing()) ads->HideBannerAds();
    TutorialCatalogue::Start(tutorial);
  }
  OnClickClose();
}

}  // namespace mk
