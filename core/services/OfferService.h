#pragma once

#include "core/services/Service.h"

namespace mk {

// What the interface shell needs of the offers (owned by monetization).
class StarterOfferService {
 public:
  static constexpr const char* kServiceName = "StarterOfferService (monetization)";
  virtual ~StarterOfferService() = default;

  // StarterPackIcon.IsStarterPackActive: neither starter product bought and the player above level 2.
  virtual bool IsStarterPackActive() = 0;
  // StarterPackIcon.OnClick with no close action: opens the current starter pack's panel.
  virtual void OpenStarterPack() = 0;
};

}  // namespace mk
