/*
 * Holds the current analytics switches as one shared immutable block behind a mutex. The first
 * Instance() call builds the block. After AssignEvent, each network update builds a fresh one and
 * swaps the pointer, so a caller keeping an earlier shared_ptr still reads a consistent old block.
 */
#include "sdk/analytics/AnalyticConfig.h"

#include <atomic>
#include <mutex>

#include "platform/Settings.h"

namespace vantor {
namespace {

std::mutex gMutex;
std::shared_ptr<const AnalyticConfig> gInstance;
std::uint64_t gSubscription = 0;

// Trailing slashes go first because each path brings its own: "host//" with "/fake/event-log-v2"
// gives "host/fake/event-log-v2". An unset host gives an empty address, not a bare path.
std::string OnTestingHost(const char* path) {
  std::string host = AnalyticSetting("sdk.testing_host");
  if (host.empty()) return {};
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host + path;
}

}  // namespace

std::string AnalyticSetting(const char* key) {
  try {
    return engine::Settings::Current().GetString(key);
  } catch (const std::exception&) {
    return {};
  }
}

AnalyticConfig::AnalyticConfig()
    : vCoreAnalyticTestingSingleUrl(OnTestingHost("/fake/event-log-v2")),
      vCoreAnalyticTestingBatchUrl(OnTestingHost("/batch/fake/event-log-v2")) {}

void AnalyticConfig::Read(const Json& configs) {
  ReadConfigField(configs, "vCoreAnalyticShouldNotSendLogToServer", vCoreAnalyticShouldNotSendLogToServer);
  ReadConfigField(configs, "vCoreAnalyticTesting", vCoreAnalyticTesting);
  ReadConfigField(configs, "vCoreAnalyticTestingSingleUrl", vCoreAnalyticTestingSingleUrl);
  ReadConfigField(configs, "vCoreAnalyticTestingBatchUrl", vCoreAnalyticTestingBatchUrl);
  ReadConfigField(configs, "vCoreAnalyticTestHttpV2", vCoreAnalyticTestHttpV2);
}

std::shared_ptr<const AnalyticConfig> AnalyticConfigs::Instance() {
  std::lock_guard guard(gMutex);
  if (!gInstance) gInstance = VantorConfig::Instance<AnalyticConfig>();
  return gInstance;
}

void AnalyticConfigs::AssignEvent() {
  std::lock_guard guard(gMutex);
  // Zero means not subscribed; dropping the earlier handler keeps a repeated call from refreshing
  // twice per update.
  if (gSubscription) VantorConfig::OnUpdateFromNet().Remove(gSubscription);
  gSubscription = VantorConfig::OnUpdateFromNet().Add([] {
    // Built before gMutex is taken, so readers wait only for the pointer swap.
    auto fresh = VantorConfig::Instance<AnalyticConfig>();
    std::lock_guard inner(gMutex);
    gInstance = std::move(fresh);
  });
}

void AnalyticConfigs::ResetForTesting() {
  std::lock_guard guard(gMutex);
  gInstance.reset();
  gSubscription = 0;
}

}  // namespace vantor
