/*
 * Closes orders: takes the items, credits missions and events, pays the rewards and sends the
 * change to the rest of the game. Press guards the button route, so one press runs its completion
 * at most once, with or without an interstitial. CompleteOrder, CompleteDailyOrder and
 * FastFinishOrder then differ in what they credit and whether they save, and a false from them
 * means this code has credited and paid nothing. Event tickets are worked out from the item ids of
 * the order's lines and kept in the preferences.
 */
#include "progression/OrderFinisher.h"

#include <cmath>

#include "core/config/FirebaseServiceController.h"
#include "core/data/IntroductionIds.h"
#include "core/data/OrderTickets.h"
#include "core/devtools/CheatAccess.h"
#include "core/messaging/MessageManager.h"
#include "core/services/AdsService.h"
#include "core/services/ProgressionServices.h"
#include "core/store/DataController.h"
#include "core/util/ToolHelper.h"
#include "events/EventPreferenceKeys.h"
#include "events/pass/PassEventServices.h"
#include "events/pass/TaskTicketPass.h"
#include "events/rank/RankEventServices.h"
#include "monetization/AdsController.h"
#include "monetization/AppsFlyerController.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "progression/ProgressionRewards.h"

namespace mk {

namespace {

constexpr int kOrdersMission = 5;

engine::PreferenceStore& Prefs() { return engine::PreferenceStore::Current(); }

// Empty parts are kept and text without the separator gives one part, so the result is never
// empty. GetX uses the number of parts as a chain length.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const auto at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

}  // namespace

bool OrderFinisher::Press::Run(const GameTask& task, std::function<void()> complete) {
  if (state_->pressed) return false;
  state_->pressed = true;
  AdsController::Instance()->currentToMapCount += 1;
  if (const auto step = FunnelStep(task.TaskID); !step.empty()) {
    FirebaseServiceController::Instance()->LogUserGuideByStep(step);
  }
  // The callback holds its own handle to the state and not the Press, because a card may replace
  // its Press while an ad is still open.
  auto state = state_;
  auto once = [state, complete = std::move(complete)](bool afterAd) {
    if (state->completed) return;
    // Set before complete() runs, so a second call from inside it is ignored too.
    state->completed = true;
    if (afterAd) AppsFlyerController::LogInterDisplayed();
    complete();
  };
  auto& ads = Service<AdsService>::Get();
  if (ads.IsInterstitialReady()) {
    AppsFlyerController::LogInterShow();
    // On true the ad's callback completes the order later. On false control falls through to
    // once(false), and as both copies of once share one state, a late callback does nothing.
    if (ads.ShowInterstitial([once] { once(true); }, "ClickFinishTask")) return true;
    engine::Log::Info("interstitial could not be shown; the order completes at once");
  }
  once(false);
  return true;
}

bool OrderFinisher::CompleteOrder(const GameTask& task) {
  auto* data = DataController::Instance();
  // Nothing is credited or paid until the store has accepted the finish.
  if (!data->OnFinishTask(task)) return false;
  GiveEventCredit(task);
  Service<DailyMissionsService>::Get().OnAddDailyMissionsDataValue(kOrdersMission, 1);
  PayAndSave(task);
  return true;
}

bool OrderFinisher::CompleteDailyOrder(const GameTask& task) {
  // A daily order gives no event tickets, and this path sends the change message without calling
  // SaveData.
  if (!DataController::Instance()->TakeOrderItems(task)) return false;
  Service<DailyMissionsService>::Get().OnAddDailyMissionsDataValue(kOrdersMission, 1);
  GrantProgressionRewards(task.Rewards, RewardSource::Order);
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::OnDataChange));
  return true;
}

bool OrderFinisher::FastFinishOrder(const GameTask& task) {
  if (!CheatAccess::Permit("fast finish")) return false;
  auto* data = DataController::Instance();
  // An order already done is refused, so it cannot be paid a second time. The fast path counts for
  // the mission but gives no event credit.
  if (data->IsDoneTask(task.TaskID)) return false;
  Service<DailyMissionsService>::Get().OnAddDailyMissionsDataValue(kOrdersMission, 1);
  data->OnFastFinishTask(task);
  PayAndSave(task);
  return true;
}

void OrderFinisher::PayAndSave(const GameTask& task) {
  // Unlock orders (types 4 and 5) pay nothing here; the restaurant pays them.
  if (task.TaskType != 4 && task.TaskType != 5) GrantProgressionRewards(task.Rewards, RewardSource::Order);
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::OnDataChange));
  DataController::Instance()->SaveData(false);
  // The event credit and the queue live in the preferences; written after the
  // save, a kill between the two can lose a credit but never pay one twice.
  Prefs().Save();
}

void OrderFinisher::GiveEventCredit(const GameTask& task) {
  auto* data = DataController::Instance();
  const double now = ToolHelper::ConvertToUnixTimeNow();
  double rankStamp = 0;
  try {
    rankStamp = std::stod(Prefs().GetString(EventPrefs::er_dual_rank_time_stamp, "0"));
  } catch (const std::exception&) {
    // A stamp that does not parse counts as 0, the same as a missing one.
    rankStamp = 0;
  }
  if (data->IsDoneTutorial("ShowEventRank") && EventRankController::CanDisPlayPackAfterOpen() &&
      now <= rankStamp + EventRankDataController::numPackLifeTime()) {
    SetEventRank(task);
  }
  if (data->IsDoneTutorial(IntroductionIds::ShowEventPass) && EventPassController::CanDisPlayPackAfterOpen())
    SetEventPass(task);
}

int OrderFinisher::GetX(const std::string& itemId) {
  const auto parts = Split(itemId, '_');
  // "3_1_4" reads as type 3 and level 4. The middle part is not used but must parse as well; an id
  // that fails gives 0 tickets and the order still completes.
  if (parts.size() < 3) return 0;
  try {
    const int type = std::stoi(parts[0]);
    (void)std::stoi(parts[1]);
    const int level = std::stoi(parts[2]);
    auto* data = DataController::Instance();
    const auto* row = data->GetItemDataBase(itemId);
    const auto* chain = data->GetInfoMaxLevel(type);
    if (!row || !chain) return 0;
    // The chain's length is the number of comma-separated entries in its Value.
    return OrderLineTickets(level, row->Rarity, Split(chain->Value, ',').size());
  } catch (const std::exception&) {
    return 0;
  }
}

int OrderFinisher::GetTotalTicket(const GameTask& task) {
  float sum = 0.f;
  // Each line adds its tickets once, whatever count it asks for.
  for (const auto& line : task.CompleteCondition) sum += static_cast<float>(GetX(line.Key));
  return static_cast<int>(std::trunc(sum));
}

void OrderFinisher::SetEventPass(const GameTask& task) {
  TaskTicketPass::AddOrderTickets(GetTotalTicket(task));
}

void OrderFinisher::SetEventRank(const GameTask& task) {
  // Only set here; PayAndSave writes the preferences out afterwards.
  Prefs().SetInt(EventPrefs::er_player_score,
                 Prefs().GetInt(EventPrefs::er_player_score, 0) + GetTotalTicket(task));
}

std::string OrderFinisher::FunnelStep(const std::string& taskId) {
  // Ids are compared whole, so "0_3_1" does not match "0_3_10". An order not listed gives an empty
  // step, and Run then logs nothing.
  static const std::pair<const char*, const char*> kSteps[] = {
      {"0_1_1", "5_order_level1"},     {"0_2_1", "9_1storder_level2"},  {"0_2_2", "10_2ndorder_level2"},
      {"0_3_2", "14_1storder_level3"}, {"0_3_1", "15_2ndorder_level3"}, {"0_3_3", "16_3rdorder_level3"},
      {"0_3_4", "17_4thorder_level3"},
  };
  for (const auto& [id, step] : kSteps) {
    if (taskId == id) return step;
  }
  return {};
}

}  // namespace mk
