#pragma once

#include "core/segment/PlayerClassifyData.h"
#include "core/store/PreferenceKeys.h"

namespace mk {

// The player segment, 0 to 6, from the lifetime spend and the player level,
// and the ad settings of that segment. Computed anew on every request.
class PlayerClassifyController {
 public:
  // Preference (float): the sum of the prices of all packs bought.
  static constexpr const char* TOTAL_IAP_SPENDED = PreferenceKeys::total_spended;
  static constexpr int kSegmentCount = 7;

  // Reads "Player_Classify_Data"; a table that cannot be read keeps the initial thresholds.
  static void LoadData();
  // Installs a table directly (tests, tools).
  static void SetData(PlayerClassifyData data);
  static const PlayerClassifyData& Data();

  static int GetPlayerClassifyLevel();
  // Segment number plus 1 (1 to 7).
  static int GetPlayerType();
  // The entries of the current segment; null when the table has none for it.
  static const AdsSettings* GetAdsSettings();
  static const AdsFullCondition* GetAdsFullCondition();

  // The rule itself: spend first, then level; the first bound reached wins. A
  // threshold list shorter than three entries lacks the missing bounds.
  static int Classify(const PlayerClassifyData& data, float totalSpent, int level);
};

}  // namespace mk
