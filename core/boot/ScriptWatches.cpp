/*
 * Streams game messages and analytics events to a script while it watches them. Each watch is a
 * callback that the script driver calls with on or off and with an emit function, which then
 * receives one JSON object per message or event. The message watch takes the single observer place
 * of MessageManager, while the analytics watch adds a watcher to the JSON-lines service and keeps
 * its id for removal.
 */
#include "core/boot/ScriptWatches.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "core/analytics/AnalyticsService.h"
#include "core/config/FirebaseServiceController.h"
#include "core/messaging/MessageManager.h"
#include "platform/script/ScriptDriver.h"

namespace mk {
namespace {

// A message without data gives null, while one with an empty list gives an empty array. Values
// keep their order.
nlohmann::json DataOf(const Message& message) {
  if (!message.data) return nullptr;
  nlohmann::json values = nlohmann::json::array();
  for (const MessageValue& value : *message.data) {
    std::visit(
        [&](const auto& v) {
          // The enum is written as its number; the other value types go into the JSON as they are.
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, ITEM_STATUS>) {
            values.push_back(static_cast<int>(v));
          } else {
            values.push_back(v);
          }
        },
        value);
  }
  return values;
}

}  // namespace

void RegisterScriptWatches() {
  engine::ScriptDriver::RegisterWatch("messages", [](bool on, auto emit) {
    if (!on) {
      MessageManager::SetObserver(nullptr);
      return;
    }
    MessageManager::SetObserver([emit](const Message& message) {
      emit({{"message", static_cast<int>(message.type)}, {"data", DataOf(message)}});
    });
  });

  // The analytics stand-in reports each event as one JSON line; a watch passes them on.
  auto watcherId = std::make_shared<int>(-1);
  // The id lives in a shared pointer so that it outlasts each call of the callback and is common
  // to its copies; -1 means that no watcher is set.
  engine::ScriptDriver::RegisterWatch("analytics", [watcherId](bool on, auto emit) {
    auto* service = dynamic_cast<JsonLinesAnalyticsService*>(&FirebaseServiceController::Analytics());
    if (!service) throw std::runtime_error("the analytics stand-in is not running");
    // The old watcher goes first, so switching the watch on twice still leaves one watcher and
    // each event is emitted once.
    if (*watcherId >= 0) service->RemoveWatcher(*watcherId);
    *watcherId = -1;
    if (!on) return;
    *watcherId = service->AddWatcher([emit](const std::string& line) {
      // With exceptions turned off, a line that is not JSON comes back as discarded and is passed
      // on as a plain string.
      nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
      emit({{"analytics", event.is_discarded() ? nlohmann::json(line) : event}});
    });
  });
}

}  // namespace mk
