#pragma once

#include <functional>
#include <optional>
#include <string>

#include "sdk/core/IVInit.h"

namespace vantor {

// The initialisation step that learns the advertising id: the stored one at
// once, then the platform's when it has one.
class VantorAdvertisingId : public IVInit {
 public:
  static constexpr const char* kStoreKey = "vantor_analytics_advertising_id";

  VRoutine Init() override;

  // The advertising id; empty until known.
  static std::string vantorAdvertisingId();

  // The platform's advertising id service. The default has none (this
  // platform offers no advertising id); a source may return nothing or throw.
  static void SetSource(std::function<std::optional<std::string>()> source);
  static void ResetForTesting();
};

}  // namespace vantor
