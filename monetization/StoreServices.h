#pragma once

#include <optional>
#include <string>
#include <vector>

#include "monetization/store/Pack.h"

namespace mk {

// The starter pack's offer. Until its offer is built it is never on sale.
class StarterPackIcon {
 public:
  static bool IsStarterPackActive();
};

}  // namespace mk
