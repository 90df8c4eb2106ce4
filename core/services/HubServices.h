#pragma once

#include <string>

#include "core/services/Service.h"

namespace mk {

// What the data store needs of the interface hub (owned by ui).
class DiscoveryRewardService {
 public:
  static constexpr const char* kServiceName = "DiscoveryRewardService (ui)";
  virtual ~DiscoveryRewardService() = default;

  // A first discovery of an item of the main board or of the small board.
  virtual void ShowDiscoveryReward(const std::string& itemId, int level) = 0;
  virtual void ShowMiniDiscoveryReward(const std::string& itemId, int level) = 0;
};

}  // namespace mk
