/*
 * Shows one daily order as a card, counts it down and reports its end to DailyTasksManager.
 * SetUpData copies the order's row and draw stamp, and each tick then works out the time left from
 * the clock instead of decrementing a counter. A finish and an expiry end alike: the stored order
 * is replaced, the data saved, and Leave removes the card and notifies the row. That order
 * matters, as the row must find the list already changed.
 */
#include "progression/daily/DailytaskUIController.h"

#include "core/store/DataController.h"
#include "core/timers/GlobalTimer.h"
#include "core/util/ToolHelper.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/UiFactory.h"
#include "progression/NewTaskUIController.h"
#include "progression/OrderFinisher.h"
#include "progression/daily/DailyTasksManager.h"
#include "progression/daily/InfoDailyTaskController.h"
#include "ui/popup/PopupView.h"

namespace mk {

namespace {
namespace ui = engine::ui::factory;
const engine::Color kImpatient{1.f, 0.62f, 0.55f, 1.f};
}  // namespace

DailytaskUIController* DailytaskUIController::Create(engine::GameObject* parent, NewTaskUIController* row) {
  auto* rect = engine::ui::RectTransform::Create("DailyOrder", parent);
  rect->SetSizeDelta({250.f, 330.f});
  auto* card = rect->gameObject()->AddComponent<DailytaskUIController>();
  card->IsDailyTask = true;
  // Clock does not exist yet while Build runs, so CheckCanCompleteTask has to tolerate it being
  // null.
  card->Build(row);
  auto* go = card->gameObject();
  card->Clock = ui::MakeImage(go, "Clock", engine::art::kInterfaceAtlas, "panel_dark", {0.5f, 1.f},
                              {0.f, -8.f}, {150.f, 40.f})
                    ->gameObject();
  auto* bar = ui::MakeImage(card->Clock, "Progress", engine::art::kInterfaceAtlas, "bar_fill", {0.5f, 0.5f},
                            {0.f, 0.f}, {146.f, 36.f});
  bar->type = engine::ui::Image::Type::Filled;
  bar->fillMethod = engine::ui::Image::FillMethod::Horizontal;
  bar->color = engine::Color{1.f, 0.75f, 0.3f, 0.7f};
  card->imgProgressTimeCOuntDown = bar;
  card->txtTimeCountDown = ui::MakeText(card->Clock, "TimeCountDown", "", 26.f, {0.5f, 0.5f}, {0.f, 0.f},
                                        {146.f, 36.f}, engine::Color::White());
  auto* info = ui::MakeButton(go, "BtnInfo", "i", "btn_blue", {0.f, 1.f}, {6.f, -4.f}, {52.f, 52.f});
  popup::Bind<DailytaskUIController>(info, card, [](DailytaskUIController& c) { c.OnBtnInfoClick(); });
  card->BtnInfo = info->gameObject();
  if (auto* clock = GlobalTimer::Instance()) clock->SubcribeITimer(card);
  return card;
}

void DailytaskUIController::OnBtnInfoClick() { InfoDailyTaskController::Spawn(); }

void DailytaskUIController::SetUpData(const KeyValue& entry) {
  kv = entry;
  try {
    timeStamp = std::stod(entry.Value);
  } catch (const std::exception&) {
    timeStamp = 0;
  }
  // The row is copied, so the card keeps its own limit, conditions and rewards even if the table
  // is reloaded.
  if (const auto* row = DailyTasksManager::Instance()->GetDailyGameTaskData(entry.Key)) DailyGameTask = *row;
  NewTaskUIItemController::SetUpData(DailyGameTask.GameTask);
  // The developer finish belongs to the level's orders.
  BtnFastFinish->SetActive(false);
  unHappy = false;
  customer->color = engine::Color::White();
  ShowTime(Remaining());
  CheckCanCompleteTask();
}

void DailytaskUIController::CheckCanCompleteTask() {
  NewTaskUIItemController::CheckCanCompleteTask();
  // Hiding the clock does not stop the countdown: OnTick never looks at isFinish, so an order that
  // is ready but not handed in can still expire.
  if (Clock) Clock->SetActive(!isFinish);
}

// A limit of 600 drawn at 1000 has 150 left at 1450. The result goes negative once the order is
// overdue.
double DailytaskUIController::Remaining() const {
  return DailyGameTask.TimeLimit - DailyTasksManager::Now() + timeStamp;
}

// The bar fills as time passes: 150 left of 600 gives 0.75. A limit of 0 or less shows a full bar
// and avoids the division.
void DailytaskUIController::ShowTime(double remaining) {
  txtTimeCountDown->text = ToolHelper::GetTextTime(std::max(remaining, 0.0), true);
  const double limit = DailyGameTask.TimeLimit;
  imgProgressTimeCOuntDown->fillAmount = limit > 0 ? static_cast<float>(1.0 - remaining / limit) : 1.f;
}

void DailytaskUIController::OnTick() {
  const double remaining = Remaining();
  ShowTime(remaining);
  // unHappy makes the tint a one-time change; SetUpData clears it along with the colour.
  if (remaining < kUnhappySeconds && !unHappy) {
    unHappy = true;
    customer->color = kImpatient;
  }
  // A limit of 0 or less has run out from the start.
  if (remaining > 0 && DailyGameTask.TimeLimit > 0) return;
  DailyTasksManager::Instance()->ResetDailyTask1Type(kv.Key, false);
  DataController::Instance()->SaveData(false);
  Leave();
}

bool DailytaskUIController::DoFinish() {
  // A refusal returns before anything changes, so the order, its stamp and the card stay as they
  // are.
  if (!OrderFinisher::CompleteDailyOrder(DailyGameTask.GameTask)) return false;
  DailyTasksManager::Instance()->ResetDailyTask1Type(kv.Key, true);
  DataController::Instance()->SaveData(false);
  Leave();
  return true;
}

// Out of the row at once (the replacement's card may carry the same id), then gone.
void DailytaskUIController::Leave() {
  if (auto* clock = GlobalTimer::Instance()) clock->UnSubcribeITimer(this);
  gameObject()->SetActive(false);
  // Copied to a local so that nothing after Finished has to read a member of this card.
  auto* row = row_;
  Finished();
  if (row) row->ResetCurrentDailyTasks();
}

// Covers a card destroyed without passing through Leave; after Leave it merely unsubscribes a
// second time.
void DailytaskUIController::OnDestroy() {
  if (auto* clock = GlobalTimer::Instance()) clock->UnSubcribeITimer(this);
}

}  // namespace mk
