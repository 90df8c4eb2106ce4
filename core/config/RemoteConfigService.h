#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace mk {

// The remote-configuration service: a dependency check, a fetch with a cache
// age, the activation of fetched values, and text values by key. Completion
// callbacks may run on any thread.
class IRemoteConfigService {
 public:
  enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };

  struct FetchResult {
    bool succeeded = false;
    std::string error;           // why the fetch failed
    bool notConfigured = false;  // no address is set: the built-in tables are the plan, not a fault
  };

  virtual ~IRemoteConfigService() = default;

  virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
  // Asks the service for values no older than `cacheAge`.
  virtual void Fetch(std::chrono::seconds cacheAge, std::function<void(FetchResult)> done) = 0;
  // Makes the last fetched values the ones GetValue returns.
  virtual void Activate() = 0;
  // The active value of `key`; nullopt when the service has none.
  virtual std::optional<std::string> GetValue(std::string_view key) const = 0;
};

std::string_view ToString(IRemoteConfigService::DependencyStatus status);

}  // namespace mk
