#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/notifications/GameNotification.h"
#include "core/notifications/NotificationPresenter.h"
#include "platform/Component.h"

namespace mk {

// Our local-notifications package: channels, a schedule replaced by id and
// cancelled by id, the tray of delivered notices. The schedule is kept in
// "notifications.json" of the data folder, so it survives a restart as a
// device's would and a test or the script driver can read what is scheduled
// and what was cancelled. While the game runs, a notice that falls due is
// delivered to the presenter (the desktop's notification service).
class LocalNotificationManager final : public engine::Component {
 public:
  static constexpr const char* kFileName = "notifications.json";
  static constexpr std::size_t kCancelledKept = 50;

  // The presenter of new managers (null: the desktop's service through
  // libnotify, made once and shared). The headless backend installs a silent one.
  static void SetDefaultPresenter(std::shared_ptr<INotificationPresenter> presenter);

  void RegisterChannel(const NotificationChannel& channel);
  // A blank notification to fill, or none when the package cannot make one.
  std::optional<GameNotification> CreateNotification() const;
  // Replaces a scheduled notification of the same id.
  void Schedule(const GameNotification& notification);
  // Cancelling an id that is not scheduled does nothing beyond the record.
  void CancelNotification(int id);
  void DismissAllDisplayedNotifications();

  const std::vector<NotificationChannel>& Channels() const { return channels_; }
  const std::vector<GameNotification>& Scheduled() const { return scheduled_; }
  const GameNotification* FindScheduled(int id) const;
  const std::vector<int>& CancelledIds() const { return cancelled_; }
  const std::vector<GameNotification>& Delivered() const { return delivered_; }

  std::function<void(const GameNotification&)> onNotificationDelivered;
  std::function<void(const GameNotification&)> onNotificationExpired;
  // Off in tests that want a package unable to make notifications.
  bool canCreateNotifications = true;

  static std::filesystem::path File();
  // What the stored schedule holds, each list read entry by entry (one that
  // cannot be read is left out and logged); nullopt when the text is no
  // schedule at all. What fell due before `now` counts as delivered.
  struct StoredSchedule {
    std::vector<GameNotification> scheduled, delivered;
    std::vector<int> cancelled;
  };
  static std::optional<StoredSchedule> ReadSchedule(std::string_view text, engine::LocalClock::LocalTime now);
  // Writes the file now; otherwise changes are written once at the end of the frame.
  void Flush();

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  void Load();
  void Store();

  std::shared_ptr<INotificationPresenter> presenter_;
  std::vector<NotificationChannel> channels_;
  std::vector<GameNotification> scheduled_;
  std::vector<GameNotification> delivered_;
  std::vector<int> cancelled_;
  bool dirty_ = false;
};

}  // namespace mk
