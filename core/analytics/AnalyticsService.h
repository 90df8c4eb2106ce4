#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/CappedLineFile.h"

namespace mk {

using AnalyticsValue = std::variant<std::string, std::int64_t, double>;

struct AnalyticsParameter {
  std::string name;
  AnalyticsValue value;
};

// The analytics service: named events with parameters, and user properties.
// Fire and forget; nothing is reported back.
class IAnalyticsService {
 public:
  virtual ~IAnalyticsService() = default;
  virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
};

// The stand-in used on the desktop: every event and user property becomes one
// JSON line, appended to "analytics.jsonl" in the data folder, written to the
// debug log and handed to the watchers (the script driver prints them).
//   {"event":"earn_virtual_currency","params":{"virtual_currency_name":"gem","value":30}}
//   {"user_property":"task_played","value":"0_1_1"}
class JsonLinesAnalyticsService final : public IAnalyticsService {
 public:
  static constexpr std::string_view kFileName = "analytics.jsonl";
  using Watcher = std::function<void(const std::string& line)>;

  // The file rotates at `maxFileBytes`, keeping one older file beside it.
  explicit JsonLinesAnalyticsService(std::size_t maxFileBytes = engine::CappedLineFile::kDefaultMaxBytes);
  ~JsonLinesAnalyticsService() override;

  void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;
  void SetUserProperty(std::string_view name, std::string_view value) override;

  // Watchers see every line, in order; the returned id removes the watcher.
  int AddWatcher(Watcher watcher);
  void RemoveWatcher(int id);
  // Hands a line of a neighbouring stand-in (attribution) to the watchers
  // only; it is not written to this service's file.
  void Relay(const std::string& line);

 private:
  void Emit(const std::string& line);

  std::size_t maxFileBytes_;
  std::unique_ptr<engine::CappedLineFile> file_;
  std::vector<std::pair<int, Watcher>> watchers_;
  int nextWatcherId_ = 1;
};

}  // namespace mk
