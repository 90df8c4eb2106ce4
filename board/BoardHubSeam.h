#pragma once

#include <functional>

#include "core/data/IngameItemData.h"

namespace mk {

// What the board asks of the interface hub and the selected-item bar, which
// the shell registers at boot. Until it does, the board logs the request.
struct BoardHubSeam {
  std::function<void()> showBuyEnergy;
  // The selected item's record for the bar; null clears it.
  std::function<void(const IngameItemData*)> showInfo;

  static BoardHubSeam& Current() {
    static BoardHubSeam seam;
    return seam;
  }
};

}  // namespace mk
