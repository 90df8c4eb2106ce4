#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/LocalClock.h"

namespace mk {

// A channel of local notifications, as the device's settings list them.
struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  bool showsBadge = true;
  bool usesLight = false;
  bool vibrates = true;
  std::vector<int> vibrationPattern{0, 100};  // milliseconds
  std::string importance = "Default";
  std::string visibility = "Public";
  std::string style = "Popup";
};

// One local notification, scheduled ahead and replaced by id.
struct GameNotification {
  int id = 0;
  std::string title;
  std::string body;
  std::string group;  // the channel id
  engine::LocalClock::LocalTime deliveryTime{};
  std::string smallIcon;
  std::string largeIcon;
  std::optional<int> badgeNumber;
  bool reschedule = false;
};

}  // namespace mk
