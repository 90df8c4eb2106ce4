#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/IngameItemData.h"
#include "core/data/ItemDataBase.h"
#include "core/messaging/Message.h"
#include "platform/LocalClock.h"
#include "platform/Routine.h"
#include "platform/Singleton.h"

namespace mk {

class NotificationSourceService;

class LocalNotificationManager;

// Plans the game's local notifications: daily reminders, reminders days after
// the last start, energy full and producer ready. Works with the
// LocalNotificationManager on the same object; every plan replaces the
// notification of its id.
class PushNotificationController final : public engine::Singleton<PushNotificationController>,
                                         public IMessageHandle {
 public:
  using LocalTime = engine::LocalClock::LocalTime;

  static constexpr const char* kGameChannel = "game_channel0";
  static constexpr const char* kReminderChannel = "reminder_channel1";
  static constexpr const char* kNewsChannel = "news_channel2";

  enum NotificationId {
    kEnergyFull = 1,
    kThirdDay = 3,
    kSeventhDay = 7,
    kMorning = 8,
    kProducerReady = 9,
    kNoon = 12,
    kFifteenthDay = 15,
    kEvening = 20,
  };

  // The game state the plans read (NotificationSourceService): the scene
  // switcher and the data store (none: not the restaurant, full energy, empty
  // board). The boot registers it.
  static NotificationSourceService& StoreSources();
  static void RegisterSources();

  void SendNotification(const std::string& title, const std::string& body, LocalTime deliveryTime,
                        std::optional<int> badgeNumber, bool reschedule, int id,
                        std::string_view channelId = {}, std::string_view smallIcon = "icon_small",
                        std::string_view largeIcon = "icon_big");
  void CancelNotification(int notificationId);
  // Re-plans the producer-ready notice after any change of a producer's charge.
  void ReSetNoti_ItemRecharged();
  void Handle(const Message& m) override;

  // The morning, noon, evening and day 3/7/15 reminders of a start.
  void PlanLaunchNotifications();

  // Today at hour:minute, or tomorrow when `now` is at or past it.
  static LocalTime NextTimeOfDay(LocalTime now, int hour, int minute);
  // Reminders closer than 180 minutes are not sent.
  static bool IsFarEnough(LocalTime now, LocalTime target);
  // The local date `days` after `now`'s, at 20:00.
  static LocalTime DaysLaterAtEight(LocalTime now, int days);
  // When energy would be full, if that falls within 08:00 to 22:59.
  static std::optional<LocalTime> EnergyFullTime(LocalTime now, int energy);
  // Day of the year, 1 to 366.
  static int DayOfYear(LocalTime time);

  LocalNotificationManager* Manager() const { return manager_; }

 protected:
  void Start() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  engine::Routine StartAfterDelay();
  void PlanRestaurantNotifications();
  void SendDaily(int id, int hour, int minute, std::string_view titleKey, std::string_view bodyKey);

  LocalNotificationManager* manager_ = nullptr;
  bool subscribed_ = false;
};

}  // namespace mk
