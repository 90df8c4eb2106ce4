#pragma once

#include <string>
#include <vector>

#include "platform/JsonRecord.h"

namespace mk {

// One placement's counter: shows counted since the last reset and the time of
// the last one (time base seconds; 0 for never).
struct AdsData {
  std::string adsName = "default";
  int adsCount = 0;
  double adsTimeStamp = 0;

  ENGINE_JSON_FIELDS(adsName, adsCount, adsTimeStamp)
};

// The counters kept in "ads_data.dat", in the order of the settings they were built from.
struct AdsDataCollection {
  std::vector<AdsData> adsCollection;

  ENGINE_JSON_FIELDS(adsCollection)
};

}  // namespace mk
