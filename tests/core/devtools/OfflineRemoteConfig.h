#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/config/FirebaseServiceController.h"
#include "core/config/RemoteConfigService.h"

namespace mk {

// A remote-configuration service that is never reachable, so every table is
// read from the built-in texts of the test's content folder.
class OfflineRemoteConfig final : public IRemoteConfigService {
 public:
  std::map<std::string, std::string, std::less<>> values;

  void CheckDependencies(std::function<void(DependencyStatus)> done) override {
    done(DependencyStatus::UnavailableMissing);
  }
  void Fetch(std::chrono::seconds, std::function<void(FetchResult)> done) override {
    done({false, "offline"});
  }
  void Activate() override {}
  std::optional<std::string> GetValue(std::string_view key) const override {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
};

// Installs the offline service for the lifetime of a test fixture.
struct OfflineRemoteConfigScope {
  std::shared_ptr<OfflineRemoteConfig> service = std::make_shared<OfflineRemoteConfig>();
  OfflineRemoteConfigScope() { FirebaseServiceController::SetRemoteConfigService(service); }
  ~OfflineRemoteConfigScope() { FirebaseServiceController::SetRemoteConfigService(nullptr); }
};

}  // namespace mk
