#pragma once

#include <string>
#include <vector>

#include "core/data/KeyValue.h"
#include "core/data/TableRecords.h"

namespace mk {

// Level-up and milestones over the save record. The level rises only when
// the restaurant has loaded; it never rises past the last level record.
class LevelUp {
 public:
  // Every task of the current level is done (true for a level without tasks).
  static bool IsLevelFinished();
  // Finished and not the top level.
  static bool CanLevelUp();
  // Raises the level by one when the current one is finished: pays its
  // rewards (DataController::x2Rewards times), unlocks its furniture and
  // saves. True when the level rose.
  static bool CheckFinishAllTask();
  static void ClaimReward(const std::vector<KeyValue>& rewards);

  // Milestone step markers: 1 ticked (below the level), 2 current, 3 locked.
  static std::vector<int> MilestoneStatuses(const MilestonesData& milestone, int level);
  static bool MilestoneClaimable();
  // Pays the current milestone `times` times, moves the chain on and saves.
  // False (nothing paid) when no milestone is claimable.
  static bool ClaimMilestone(int times);

  // Guide-funnel step of claiming a level, empty when it has none.
  static std::string LevelClaimFunnelStep(int levelBefore);
  // Sent with ActiveSelectSkin when a level unlocks furniture of more than two skins.
  static constexpr int kSkinChooserMinSkins = 3;
};

}  // namespace mk
