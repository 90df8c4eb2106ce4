/*
 * Sorts the player into a segment by spend and level, and looks up that segment's ad settings. All
 * functions share one static table that LoadData or SetData replaces. The getters hand out
 * pointers into it, so a pointer must not be kept across a replacement.
 */
#include "core/segment/PlayerClassifyController.h"

#include "core/config/FirebaseServiceController.h"
#include "core/tables/TableKeys.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace mk {
namespace {

// Built on first use, so requests before LoadData see the default thresholds and empty ad lists,
// which yield null.
PlayerClassifyData& Table() {
  static PlayerClassifyData data;
  return data;
}

template <class T>
const T* AtSegment(const std::vector<T>& list, int segment, const char* what) {
  if (segment >= 0 && segment < static_cast<int>(list.size()))
    return &list[static_cast<std::size_t>(segment)];
  engine::Log::Warning("Player_Classify_Data has no {} for segment {}", what, segment);
  return nullptr;
}

}  // namespace

void PlayerClassifyController::LoadData() {
  try {
    Table() = FirebaseServiceController::Instance()->Read(TableKeys::Player_Classify_Data);
  } catch (const engine::JsonError& e) {
    engine::Log::Error("Player_Classify_Data cannot be read ({}); keeping the initial thresholds", e.what());
    // A failed read leaves the old table in place, so this reset drops anything installed earlier.
    Table() = PlayerClassifyData{};
  }
  const auto& data = Table();
  // A wrong size is only reported; Classify and AtSegment check their bounds themselves.
  if (data.moneyThreshold.size() != 3 || data.LevelThresholds.size() != 3 ||
      data.adsSettingsCollection.size() != kSegmentCount || data.adsFullConditions.size() != kSegmentCount) {
    engine::Log::Warning(
        "Player_Classify_Data expects 3 thresholds of each kind and {} ad entries of each kind",
        kSegmentCount);
  }
}

void PlayerClassifyController::SetData(PlayerClassifyData data) { Table() = std::move(data); }

const PlayerClassifyData& PlayerClassifyController::Data() { return Table(); }

int PlayerClassifyController::Classify(const PlayerClassifyData& data, float totalSpent, int level) {
  const auto& money = data.moneyThreshold;
  // Scans from the highest bound down, so lists must ascend. With the default bounds, a spend of
  // 10 gives segment 5 at whatever level; no spend at level 16 gives segment 2.
  for (int i = 2; i >= 0; --i) {
    if (i < static_cast<int>(money.size()) && totalSpent >= money[static_cast<std::size_t>(i)]) return 4 + i;
  }
  const auto& levels = data.LevelThresholds;
  for (int i = 2; i >= 0; --i) {
    if (i < static_cast<int>(levels.size()) && level >= levels[static_cast<std::size_t>(i)]) return 1 + i;
  }
  return 0;
}

int PlayerClassifyController::GetPlayerClassifyLevel() {
  const float spent = engine::PreferenceStore::Current().GetFloat(TOTAL_IAP_SPENDED, 0.f);
  return Classify(Table(), spent, FirebaseServiceController::PlayerLevel());
}

int PlayerClassifyController::GetPlayerType() { return GetPlayerClassifyLevel() + 1; }

const AdsSettings* PlayerClassifyController::GetAdsSettings() {
  return AtSegment(Table().adsSettingsCollection, GetPlayerClassifyLevel(), "adsSettingsCollection entry");
}

const AdsFullCondition* PlayerClassifyController::GetAdsFullCondition() {
  return AtSegment(Table().adsFullConditions, GetPlayerClassifyLevel(), "adsFullConditions entry");
}

}  // namespace mk
