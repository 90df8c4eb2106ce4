/*
 * Wires the analytics services into the SDK's start once per process: it sets the source of the
 * device facts, installs the configuration and registers the start-up hooks for the stage after
 * the scene load.
 */
#include "sdk/analytics/VantorAnalytics.h"

#include <atomic>

#include "platform/LoadStages.h"
#include "sdk/analytics/AnalyticConfig.h"
#include "sdk/analytics/PlayTimeCheckService.h"
#include "sdk/core/ForceUpdateConfig.h"
#include "sdk/core/VDeviceInfoRepo.h"
#include "sdk/core/VantorConfig.h"
#include "sdk/core/VantorRuntime.h"

namespace vantor {
void InstallAnalytics() {
  static std::atomic<bool> installed{false};
  // exchange returns the old value, so of several concurrent callers just one goes on.
  if (installed.exchange(true)) return;

  VDeviceInfoRepo::SetFactsSource([] {
    DeviceFacts facts = VDeviceInfoRepo::DefaultFacts();
    // An empty setting leaves the default fact in place.
    if (auto name = AnalyticSetting("sdk.package_name"); !name.empty()) facts.packageName = name;
    if (auto version = AnalyticSetting("sdk.app_version"); !version.empty()) facts.appVersion = version;
    return facts;
  });
  VantorConfig::Install();

  using engine::LoadStage;
  using engine::LoadStages;
  LoadStages::Register(LoadStage::AfterSceneLoad, GuardedHook(&AnalyticConfigs::AssignEvent));
  LoadStages::Register(LoadStage::AfterSceneLoad, GuardedHook(&PlayTimeCheckService::Init));
  LoadStages::Register(LoadStage::AfterSceneLoad, GuardedHook(&RetentionCheckService::Init));
  LoadStages::Register(LoadStage::AfterSceneLoad, GuardedHook(&CorePopupForceUpdate::Init));
}

}  // namespace vantor
