#pragma once

#include <memory>
#include <string>

#include "sdk/core/JsonUtil.h"
#include "sdk/core/VantorConfig.h"

namespace vantor {

// The analytics switches of the A/B configuration.
class AnalyticConfig : public VantorConfig {
 public:
  AnalyticConfig();

  bool vCoreAnalyticShouldNotSendLogToServer = false;
  bool vCoreAnalyticTesting = false;
  std::string vCoreAnalyticTestingSingleUrl;  // default: the testing host and "/fake/event-log-v2"
  std::string vCoreAnalyticTestingBatchUrl;   // default: the testing host and "/batch/fake/event-log-v2"
  bool vCoreAnalyticTestHttpV2 = false;

  void Read(const Json& configs);
};

// The block in force; replaced each time a new reply is stored.
class AnalyticConfigs {
 public:
  static std::shared_ptr<const AnalyticConfig> Instance();
  // Subscribes the refresh to VantorConfig::OnUpdateFromNet (after the first scene).
  static void AssignEvent();
  static void ResetForTesting();
};

// An address setting; empty when the setting is empty or no settings are installed.
std::string AnalyticSetting(const char* key);

}  // namespace vantor
