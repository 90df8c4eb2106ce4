/*
 * Decides when a level or a milestone is complete and pays it out. CheckFinishAllTask is the main
 * path: it raises the level in the save, grants the finished level's rewards, unlocks and dresses
 * its furniture, may start a story, then saves and calls SetLevel. Milestones run separately, with
 * MilestoneClaimable as the test and ClaimMilestone as the payout. Both payouts read and change
 * the state held by DataController, and the order of the steps matters.
 */
#include "progression/LevelUp.h"

#include <algorithm>

#include "core/analytics/VantorAnalyticController.h"
#include "core/messaging/MessageManager.h"
#include "core/store/DataController.h"
#include "core/store/PreferenceKeys.h"
#include "monetization/AdsController.h"
#include "monetization/AppsFlyerController.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "progression/DecorationDataController.h"
#include "progression/ProgressionRewards.h"
#include "progression/tutorial/TutorialCatalogue.h"

namespace mk {

namespace {

DataController& Data() { return *DataController::Instance(); }

void Announce() {
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::OnDataChange));
}

}  // namespace

bool LevelUp::IsLevelFinished() {
  auto& data = Data();
  const auto* pld = data.GetPlayerLevelData(data.Level());
  if (!pld) return false;
  // A level that requires no tasks counts as finished, since all_of is true for an empty list.
  return std::all_of(pld->TaskRequire.begin(), pld->TaskRequire.end(),
                     [&](const std::string& id) { return data.IsDoneTask(id); });
}

bool LevelUp::CanLevelUp() { return IsLevelFinished() && !Data().IsMaxLevel(); }

void LevelUp::ClaimReward(const std::vector<KeyValue>& rewards) {
  GrantProgressionRewards(rewards, RewardSource::Level, 1);
}

bool LevelUp::CheckFinishAllTask() {
  auto& data = Data();
  if (!IsLevelFinished()) return false;
  const int level = data.Level();
  if (data.IsMaxLevel()) {
    engine::Log::Info("level {} is the top level; it does not rise", level);
    return false;
  }
  // Copied because the rewards and furniture below belong to the finished level, while the current
  // level changes in between.
  const PlayerLevelData finished = *data.GetPlayerLevelData(level);
  const int next = level + 1;
  AppsFlyerController::LogLevelAchived(level);
  // The new level reaches the save before the preference that guards it
  // ("CURRENT_PLAYER_LEVEL"), so a kill in between never makes the save look
  // older than the guard and fall back to the backup.
  data.gameData->Level = next;
  AppsFlyerController::LogLevelStart(next);
  VantorAnalyticController::LevelLog(next);
  if (next == 3) engine::PreferenceStore::Current().SetInt(PreferenceKeys::should_open_starter, 1);
  data.ReCheckGameTask();
  // A multiplier below 1 still pays the rewards once.
  const int times = std::max(data.x2Rewards, 1);
  GrantProgressionRewards(finished.Rewards, RewardSource::Level, times);
  // Used up by this level, so the next one pays the normal amount unless it is set again.
  data.x2Rewards = 1;

  const auto furniture = FurnitureText::Parse(finished.FunitureID);
  auto* decoration = DecorationDataController::Instance();
  // For "1_100_1", piece 100 first gets its free skins, then skin 1 becomes active, and the
  // chooser is offered if the piece has enough skins. Without a skin part the piece is only
  // unlocked.
  if (furniture.furnitureId) {
    const int id = *furniture.furnitureId;
    decoration->UnlockDecoration(id);
    if (furniture.skin) {
      decoration->SetDecorationSkin(id, *furniture.skin, false);
      const auto* state = decoration->GetDecorationState(id);
      if (state && std::ssize(state->skins) >= kSkinChooserMinSkins) {
        if (auto* bus = MessageManager::Instance()) {
          bus->SendMessage(Message(WexelMessageType::ActiveSelectSkin, {MessageValue(id)}));
        }
      }
    }
  }
  if (finished.FunitureID == "1_100_1" && !data.IsDoneTutorial("Story_2")) {
    // Recorded before it shows, so a kill during the story never tells it twice.
    data.AddDoneTutorial("Story_2");
    TutorialCatalogue::Create("Story_2");
  }
  // Stores the raised level before SetLevel touches the guard; the second save keeps what SetLevel
  // changed.
  data.SaveData(false);
  data.SetLevel(next);  // the daily orders' unlocks and the level guard
  data.SaveData(false);
  Announce();
  return true;
}

// 1 is a level already passed, 2 the current one and 3 one still ahead: at level 5, {4, 5, 6}
// gives {1, 2, 3}.
std::vector<int> LevelUp::MilestoneStatuses(const MilestonesData& milestone, int level) {
  std::vector<int> statuses;
  for (int required : milestone.LevelRequire)
    statuses.push_back(required < level ? 1 : required == level ? 2 : 3);
  return statuses;
}

bool LevelUp::MilestoneClaimable() {
  auto& data = Data();
  const auto* milestone = data.GetCurrentMilestonesData();
  if (!milestone) return false;
  const int level = data.Level();
  // Strictly below, because a required level must be completed and not just reached: a requirement
  // of 5 is met from level 6 on.
  return std::all_of(milestone->LevelRequire.begin(), milestone->LevelRequire.end(),
                     [&](int required) { return required < level; });
}

bool LevelUp::ClaimMilestone(int times) {
  if (!MilestoneClaimable()) return false;
  auto& data = Data();
  // Copied before Day moves on, so the grant works from the milestone that was tested.
  const MilestonesData milestone = *data.GetCurrentMilestonesData();
  GrantProgressionRewards(milestone.Rewards, RewardSource::Milestone, times);
  data.gameData->Day += 1;
  data.SaveData(false);
  Announce();
  return true;
}

// Takes the level held before the claim; levels other than 1 to 3 have no step and give an empty
// string.
std::string LevelUp::LevelClaimFunnelStep(int levelBefore) {
  switch (levelBefore) {
    case 1:
      return "6_claim_level1";
    case 2:
      return "11_claim_level2";
    case 3:
      return "18_claim_level3";
    default:
      return {};
  }
}

}  // namespace mk
