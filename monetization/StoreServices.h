#pragma once

#include <optional>
#include <string>
#include <vector>

#include "monetization/store/Pack.h"

namespace mk {

// The store's offers that the rest of the game asks about. Until the store is
// built nothing has been bought and the starter pack is never on offer.
class DailyOfferElement {
 public:
  // The offer was not taken today (its preference holds another day of the year).
  static bool IsOfferActive(const std::string& name);
};

class StarterPackIcon {
 public:
  static bool IsStarterPackActive();
};

}  // namespace mk
