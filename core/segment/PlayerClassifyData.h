#pragma once

#include <string>
#include <vector>

#include "platform/JsonRecord.h"

namespace mk {

// One ad placement's daily quota and cooldown (seconds). A key missing from
// the table keeps these values.
struct AdsSetting {
  std::string adsName = "default";
  int adsQuota = 1;
  int adsCooldown = 1800;

  ENGINE_JSON_FIELDS(adsName, adsQuota, adsCooldown)
};

// The ad placements' settings of one player segment.
struct AdsSettings {
  std::vector<AdsSetting> adsSettings;

  ENGINE_JSON_FIELDS(adsSettings)
};

// The interstitial pacing limits of one player segment.
struct AdsFullCondition {
  std::string Task_ID = "0_1_1";
  int ToMapCount = 1000;
  int DoneTaskCount = 1000;
  int DoneLevelCount = 1000;
  int DecorCount = 1;
  int TimeCheck = 300;  // seconds between two interstitials

  ENGINE_JSON_FIELDS(Task_ID, ToMapCount, DoneTaskCount, DoneLevelCount, DecorCount, TimeCheck)
};

// The table "Player_Classify_Data". Fields missing from the JSON keep these values.
struct PlayerClassifyData {
  std::vector<float> moneyThreshold{0.99f, 9.99f, 19.99f};  // lifetime spend for segments 4, 5, 6
  std::vector<int> LevelThresholds{7, 15, 21};              // player level for segments 1, 2, 3
  std::vector<AdsSettings> adsSettingsCollection;           // by segment number
  std::vector<AdsFullCondition> adsFullConditions;          // by segment number
  int LevelBannerAds = 0;

  ENGINE_JSON_FIELDS(moneyThreshold, LevelThresholds, adsSettingsCollection, adsFullConditions,
                     LevelBannerAds)
};

}  // namespace mk
