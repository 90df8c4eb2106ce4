/*
 * Each event or user property becomes one compact JSON line, and Emit sends that line to the debug
 * log, the file and the watchers, in that order. The file is opened by the first line that finds
 * the data folder ready. Relay skips the first two steps. Nothing here locks, so calls must not
 * overlap on different threads.
 */
#include "core/analytics/AnalyticsService.h"

#include <nlohmann/json.hpp>

#include "platform/DataFolder.h"
#include "platform/Log.h"

namespace mk {

JsonLinesAnalyticsService::JsonLinesAnalyticsService(std::size_t maxFileBytes)
    : maxFileBytes_(maxFileBytes) {}

JsonLinesAnalyticsService::~JsonLinesAnalyticsService() = default;

void JsonLinesAnalyticsService::LogEvent(std::string_view name,
                                         const std::vector<AnalyticsParameter>& parameters) {
  nlohmann::ordered_json line;
  line["event"] = std::string(name);
  // Set before the loop, so an event without parameters still carries "params":{}. A repeated
  // parameter name overwrites the earlier value.
  auto& params = line["params"] = nlohmann::ordered_json::object();
  for (const auto& parameter : parameters) {
    std::visit([&](const auto& value) { params[parameter.name] = value; }, parameter.value);
  }
  // Names and values may hold invalid UTF-8; the replace handler substitutes such bytes, where the
  // default handler would throw.
  Emit(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void JsonLinesAnalyticsService::SetUserProperty(std::string_view name, std::string_view value) {
  nlohmann::ordered_json line;
  line["user_property"] = std::string(name);
  line["value"] = std::string(value);
  Emit(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

int JsonLinesAnalyticsService::AddWatcher(Watcher watcher) {
  watchers_.emplace_back(nextWatcherId_, std::move(watcher));
  return nextWatcherId_++;
}

void JsonLinesAnalyticsService::RemoveWatcher(int id) {
  std::erase_if(watchers_, [id](const auto& entry) { return entry.first == id; });
}

void JsonLinesAnalyticsService::Relay(const std::string& line) {
  // Iterates over a copy, so a watcher can add or remove watchers during the call.
  for (const auto& [id, watcher] : std::vector(watchers_)) watcher(line);
}

void JsonLinesAnalyticsService::Emit(const std::string& line) {
  engine::Log::Debug("analytics {}", line);
  // If the folder is not ready, file_ stays null and the next line tries again.
  if (!file_) {
    if (engine::DataFolder::Ensure()) {
      file_ = std::make_unique<engine::CappedLineFile>(engine::DataFolder::File(kFileName), maxFileBytes_);
    }
  }
  if (file_) file_->Append(line);
  // A watcher may remove itself while being called.
  auto watchers = watchers_;
  for (const auto& [id, watcher] : watchers) watcher(line);
}

}  // namespace mk
