#pragma once

#include "sdk/core/VRoutine.h"

namespace vantor {

// One initialisation step of the SDK, run once per launch in registration order.
class IVInit {
 public:
  virtual ~IVInit() = default;
  virtual VRoutine Init() = 0;
};

}  // namespace vantor
