#pragma once

#include <string>

#include "core/services/Service.h"

namespace mk {

// What the data store needs of the board screen: the popup of a first
// discovery of an item of the main board or of the small board (shown only on
// the merge screen).
class DiscoveryRewardService {
 public:
  static constexpr const char* kServiceName = "DiscoveryRewardService (board)";
  virtual ~DiscoveryRewardService() = default;

  virtual void ShowDiscoveryReward(const std::string& itemId, int level) = 0;
  virtual void ShowMiniDiscoveryReward(const std::string& itemId, int level) = 0;
};

// The store's popups that the interface shell (the top bar, the hub, an item
// that costs gems) opens (owned by monetization).
class StorePopupService {
 public:
  static constexpr const char* kServiceName = "StorePopupService (monetization)";
  virtual ~StorePopupService() = default;

  // The shop, scrolled to `focusRegion` (empty: its top); `byMiniMerge` when the small board asked.
  virtual void OpenShop(const std::string& focusRegion, bool byMiniMerge) = 0;
  virtual void OpenEnergyShop() = 0;
  virtual void OpenCashExchange() = 0;
  // The player lacks gems for something: the shop at its gems.
  virtual void OpenGemsShop() = 0;
};

// The level panel the top bar's level button opens (owned by progression).
class LevelPanelService {
 public:
  static constexpr const char* kServiceName = "LevelPanelService (progression)";
  virtual ~LevelPanelService() = default;

  virtual void OpenLevelPanel() = 0;
};

}  // namespace mk
