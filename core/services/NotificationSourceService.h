#pragma once

#include <string>
#include <vector>

#include "core/services/Service.h"

namespace mk {

struct IngameItemData;
struct ItemDataBase;

// The game state the notification plans read: the scene switcher and the data
// store (PushNotificationController::RegisterSources at boot); a test puts its
// own in place with ScopedService.
class NotificationSourceService {
 public:
  static constexpr const char* kServiceName = "NotificationSourceService (core)";
  virtual ~NotificationSourceService() = default;

  // The scene switcher's current scene (none: empty).
  virtual std::string CurrentSceneName() = 0;
  // The energy (no data store: full).
  virtual int Energy() = 0;
  // The items on the main board (none: null).
  virtual const std::vector<IngameItemData>* BoardItems() = 0;
  virtual const ItemDataBase* ItemRow(const std::string& itemId) = 0;
};

}  // namespace mk
