/*
 * Keeps analytics events and user properties in memory, in call order, so that a test can inspect
 * them afterwards. Names, parameters and values are copied on arrival, so they do not depend on
 * the caller's buffers.
 */
#pragma once

#include <string>
#include <vector>

#include "core/analytics/AnalyticsService.h"

namespace mk {

// Keeps what the game reports, for assertions.
class FakeAnalytics final : public IAnalyticsService {
 public:
  struct Event {
    std::string name;
    std::vector<AnalyticsParameter> parameters;

    // Gives the first parameter of that name, or null when there is none. The pointer leads into
    // this event and must not outlive it.
    const AnalyticsValue* Find(std::string_view parameter) const {
      for (const auto& p : parameters) {
        if (p.name == parameter) return &p.value;
      }
      return nullptr;
    }
  };

  void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override {
    events.push_back({std::string(name), parameters});
  }
  void SetUserProperty(std::string_view name, std::string_view value) override {
    properties.emplace_back(std::string(name), std::string(value));
  }

  int Count(std::string_view name) const {
    int count = 0;
    for (const auto& e : events) count += e.name == name;
    return count;
  }

  std::vector<Event> events;
  std::vector<std::pair<std::string, std::string>> properties;
};

}  // namespace mk
