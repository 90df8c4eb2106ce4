/*
 * Plans the game's local notifications and hands them to the LocalNotificationManager on the same
 * object. Start registers the channels and begins a coroutine that, after a delay, plans the daily
 * and the later-day reminders and then subscribes to OnLoadingCompleted. Each such message that
 * finds the Decoration scene current renews the plans for energy, the morning and recharged board
 * items. Every kind has its own id, so planning it again replaces the entry still waiting.
 */
#include "core/notifications/PushNotificationController.h"

#include <chrono>

#include "core/messaging/MessageManager.h"
#include "core/notifications/LocalNotificationManager.h"
#include "core/segment/AdPlacements.h"
#include "core/services/NotificationSourceService.h"
#include "core/startup/SceneController.h"
#include "core/store/DataController.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"

namespace mk {
namespace {

using namespace std::chrono_literals;
using LocalTime = PushNotificationController::LocalTime;

constexpr float kStartDelaySeconds = 7.f;

// Reads the game state from the live controllers. Each fallback makes the planner skip its step:
// an empty scene name is not "Decoration", ENERGY_MAX counts as nothing to refill, and a null
// board or row ends or skips the item search.
class StoreNotificationSources final : public NotificationSourceService {
 public:
  std::string CurrentSceneName() override {
    auto* scenes = SceneController::Existing();
    return scenes ? scenes->currentScene : std::string();
  }
  int Energy() override {
    auto* data = DataController::Existing();
    return data ? data->Energy() : DataController::ENERGY_MAX;
  }
  const std::vector<IngameItemData>* BoardItems() override {
    auto* data = DataController::Existing();
    // Points into the live game data rather than to a copy, so use it at once and do not keep it.
    return data && data->GetGameData() ? &data->GetGameData()->IIDOnBoard : nullptr;
  }
  const ItemDataBase* ItemRow(const std::string& itemId) override {
    auto* data = DataController::Existing();
    return data ? data->GetItemDataBase(itemId) : nullptr;
  }
};

NotificationSourceService& Sources() { return Service<NotificationSourceService>::Get(); }

std::string Translate(std::string_view key) { return engine::Localization::Current().Translate(key); }

NotificationChannel Channel(std::string id, std::string name, std::string description) {
  // Badge, light, vibration and the other settings keep the defaults of NotificationChannel.
  NotificationChannel channel;
  channel.id = std::move(id);
  channel.name = std::move(name);
  channel.description = std::move(description);
  return channel;
}

std::string ShortTime(LocalTime time) {
  const auto day = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::hh_mm_ss clock{std::chrono::floor<std::chrono::minutes>(time - day)};
  return fmt::format("{:02}:{:02}", clock.hours().count(), clock.minutes().count());
}

}  // namespace

NotificationSourceService& PushNotificationController::StoreSources() {
  // Register receives the address of this object, so it is a static that lasts until the program
  // ends.
  static StoreNotificationSources sources;
  return sources;
}

void PushNotificationController::RegisterSources() {
  Service<NotificationSourceService>::Register(&StoreSources());
}

// --- time rules -------------------------------------------------------------------

LocalTime PushNotificationController::NextTimeOfDay(LocalTime now, int hour, int minute) {
  const LocalTime today =
      std::chrono::floor<std::chrono::days>(now) + std::chrono::hours{hour} + std::chrono::minutes{minute};
  // The result is later than now in either case. For 11:55, a call at 11:54 gives today and a call
  // at exactly 11:55 gives tomorrow.
  return now >= today ? today + std::chrono::days{1} : today;
}

bool PushNotificationController::IsFarEnough(LocalTime now, LocalTime target) {
  // Exactly three hours is enough: for a target of 11:55, 08:55 passes and 08:56 does not.
  return target - now >= 180min;
}

LocalTime PushNotificationController::DaysLaterAtEight(LocalTime now, int days) {
  // Days are counted from today's midnight, not from now. A launch at 23:00 with 3 days gives
  // 20:00 on the third day after, which is 69 hours later.
  return std::chrono::floor<std::chrono::days>(now) + std::chrono::days{days} + 20h;
}

std::optional<LocalTime> PushNotificationController::EnergyFullTime(LocalTime now, int energy) {
  // ENERGY_COOLDOWN is taken as seconds per missing point: if it were 120, five missing points
  // would give 600 seconds. The caller makes sure that energy is below ENERGY_MAX, so the time is
  // not in the past.
  const LocalTime full =
      now + std::chrono::seconds{(DataController::ENERGY_MAX - energy) * DataController::ENERGY_COOLDOWN};
  const auto hour =
      std::chrono::floor<std::chrono::hours>(full - std::chrono::floor<std::chrono::days>(full)).count();
  // Compares whole hours, so 08:00 to 22:59 is allowed, while 07:59 and 23:00 give no time. The
  // notice is then dropped, not moved to the morning.
  if (hour < 8 || hour > 22) return std::nullopt;
  return full;
}

int PushNotificationController::DayOfYear(LocalTime time) {
  const auto day = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day date{day};
  const std::chrono::local_days firstOfYear{date.year() / std::chrono::January / 1};
  // The first of January is 0 days after itself, hence the added 1; the first of February gives
  // 32.
  return static_cast<int>((day - firstOfYear).count()) + 1;
}

// --- lifecycle --------------------------------------------------------------------

void PushNotificationController::Start() {
  // The restaurant's plans run on OnLoadingCompleted of later scenes.
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  manager_ = GetComponent<LocalNotificationManager>();
  // Reuses a manager already on the object, so that there are not two of them writing the same
  // file.
  if (!manager_) manager_ = gameObject()->AddComponent<LocalNotificationManager>();
  manager_->RegisterChannel(Channel(kGameChannel, "Default Game Channel", "Generic notifications"));
  manager_->RegisterChannel(Channel(kNewsChannel, "News Channel", "News feed notifications"));
  manager_->RegisterChannel(Channel(kReminderChannel, "Reminder Channel", "Reminder notifications"));
  manager_->onNotificationDelivered = [](const GameNotification&) {};
  manager_->onNotificationExpired = [](const GameNotification&) {};
  // Once the schedule is loaded, this also clears the notices that fell due while the game was
  // closed and were counted as delivered.
  manager_->DismissAllDisplayedNotifications();
  StartCoroutine(StartAfterDelay());
}

engine::Routine PushNotificationController::StartAfterDelay() {
  co_await engine::WaitForSeconds{kStartDelaySeconds};
  PlanLaunchNotifications();
  // Subscribing after the launch plans keeps the order right for kMorning, which both plans use:
  // the morning notice planned in Handle replaces the launch one, not the other way round.
  if (auto* bus = MessageManager::Instance()) {
    bus->AddSubcriber(WexelMessageType::OnLoadingCompleted, this);
    subscribed_ = true;
  }
}

void PushNotificationController::OnApplicationQuit() {
  if (!manager_) return;
  // The manager tests the callback before calling it, so clearing it is allowed even if Update
  // still runs.
  manager_->onNotificationDelivered = nullptr;
  manager_->onNotificationExpired = nullptr;
}

void PushNotificationController::OnDestroy() {
  // False when the object is destroyed during the start delay, before the coroutine subscribed;
  // the bus is then left alone.
  if (!subscribed_) return;
  if (auto* bus = MessageManager::Instance())
    bus->RemoveSubcriber(WexelMessageType::OnLoadingCompleted, this);
}

// --- sending ----------------------------------------------------------------------

void PushNotificationController::SendNotification(const std::string& title, const std::string& body,
                                                  LocalTime deliveryTime, std::optional<int> badgeNumber,
                                                  bool reschedule, int id, std::string_view channelId,
                                                  std::string_view smallIcon, std::string_view largeIcon) {
  if (!manager_) return;
  auto notification = manager_->CreateNotification();
  // Happens when canCreateNotifications is off. An entry already scheduled under this id then
  // stays as it was.
  if (!notification) return;
  notification->id = id;
  notification->title = title;
  notification->body = body;
  notification->group = channelId.empty() ? std::string(kGameChannel) : std::string(channelId);
  notification->deliveryTime = deliveryTime;
  notification->smallIcon = smallIcon;
  notification->largeIcon = largeIcon;
  if (badgeNumber) notification->badgeNumber = badgeNumber;
  notification->reschedule = reschedule;
  manager_->Schedule(*notification);
}

void PushNotificationController::CancelNotification(int notificationId) {
  if (manager_) manager_->CancelNotification(notificationId);
}

void PushNotificationController::SendDaily(int id, int hour, int minute, std::string_view titleKey,
                                           std::string_view bodyKey) {
  const LocalTime now = engine::LocalClock::Current().Now();
  const LocalTime target = NextTimeOfDay(now, hour, minute);
  // A target that is too near is skipped, not moved to the next day. At 10:00 the 11:55 notice is
  // 115 minutes away, so nothing is sent and an entry already scheduled under this id stays.
  if (!IsFarEnough(now, target)) return;
  // The id also serves as the badge number, as it does for the reminders below.
  SendNotification(Translate(titleKey), Translate(bodyKey), target, id, false, id, kGameChannel);
}

void PushNotificationController::PlanLaunchNotifications() {
  SendDaily(kMorning, 8, 30, "PushNotificationType_Noti_Piggy_Bank_title",
            "PushNotificationType_Noti_Piggy_Bank_des");
  SendDaily(kNoon, 11, 55, "PushNotificationType_Noti_Noon_title", "PushNotificationType_Noti_Noon_des");
  SendDaily(kEvening, 20, 30, "PushNotificationType_Noti_Night_title", "PushNotificationType_Noti_Night_des");
  const LocalTime now = engine::LocalClock::Current().Now();
  struct Reminder {
    int id;
    int days;
    const char* title;
    const char* body;
  };
  const Reminder reminders[] = {
      {kThirdDay, 3, "PushNotificationType_noti_D3_title", "PushNotificationType_noti_D3_des"},
      {kSeventhDay, 7, "PushNotificationType_noti_D7_title", "PushNotificationType_noti_D7_des"},
      {kFifteenthDay, 15, "PushNotificationType_noti_D15_title", "PushNotificationType_noti_D15_des"},
  };
  // No distance check is needed, as even the three-day reminder is more than two days away. A new
  // launch moves all three forward, because the same ids are replaced.
  for (const Reminder& r : reminders) {
    SendNotification(Translate(r.title), Translate(r.body), DaysLaterAtEight(now, r.days), r.id, false, r.id,
                     kGameChannel);
  }
}

void PushNotificationController::Handle(const Message& m) {
  if (m.type != WexelMessageType::OnLoadingCompleted) return;
  if (Sources().CurrentSceneName() != "Decoration") return;
  PlanRestaurantNotifications();
}

void PushNotificationController::PlanRestaurantNotifications() {
  const LocalTime now = engine::LocalClock::Current().Now();
  const int energy = Sources().Energy();
  if (energy < DataController::ENERGY_MAX) {
    // Cancelled first because EnergyFullTime may give no time. Without this, an older entry with
    // an outdated time would remain in that case.
    CancelNotification(kEnergyFull);
    if (auto full = EnergyFullTime(now, energy)) {
      SendNotification(Translate("txt_Noti_EnergyFull_title"), "Let's bake! \U0001F950\U0001F950\U0001F950",
                       *full, kEnergyFull, false, kEnergyFull, kReminderChannel);
    }
  }

  const LocalTime morning = std::chrono::floor<std::chrono::days>(now) + 8h + 30min;
  // The default of -1 cannot match, since DayOfYear starts at 1.
  const int freeDay = engine::PreferenceStore::Current().GetInt(AdPlacements::GetFree, -1);
  // Passes until 05:30, three hours before the target, and only on the stored day. As it shares
  // kMorning, it replaces the launch notice for the same 08:30 instead of adding a second one.
  if (now < morning && IsFarEnough(now, morning) && freeDay == DayOfYear(now)) {
    SendNotification(Translate("PushNotificationType_Noti_Morning_title"),
                     Translate("PushNotificationType_Noti_Morning_des"), morning, kMorning, false, kMorning,
                     kGameChannel);
  }

  ReSetNoti_ItemRecharged();
}

void PushNotificationController::ReSetNoti_ItemRecharged() {
  // Done before the board is read, so an outdated notice goes away even when there is no board or
  // no item qualifies.
  CancelNotification(kProducerReady);
  const std::vector<IngameItemData>* board = Sources().BoardItems();
  if (!board) return;
  for (const IngameItemData& item : *board) {
    if (item.DropItemTimeStamp == 0 || item.CurrentItemCandrop != 0) continue;
    const ItemDataBase* row = Sources().ItemRow(item.ID);
    if (!row || row->ItemType != 2) continue;
    if (item.DropItemTimeStamp == -1) return;
    // The product is taken as seconds from now: a MaxStack of 10 with a StackRecharge of 60 gives
    // 600 seconds, or ten minutes.
    const LocalTime due =
        engine::LocalClock::Current().Now() + std::chrono::seconds{row->MaxStack * row->StackRecharge};
    SendNotification(Translate("name_" + item.ID) + " is ready!",
                     "Ready to go back? "
                     "\U0001F64B\u200D\u200D\u2642\uFE0F\U0001F64B\u200D\u2640\uFE0F",
                     due, kProducerReady, false, kProducerReady, kNewsChannel);
    engine::Log::Debug("ReSetNoti_ItemRecharged: {} _ {}", item.ID, ShortTime(due));
    // One notice at most: the id is shared by all items, so going on would let a later item
    // replace this one. The first match in board order wins.
    return;
  }
}

}  // namespace mk
