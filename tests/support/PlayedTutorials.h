#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/data/GameData.h"

namespace mk {

// The merge screen's arrival tutorials and the full-board one. A save edited to
// stand for a player past them marks them played, so no introduction holds the
// screen's input.
inline const std::vector<std::string>& MergeScreenIntroductions() {
  static const std::vector<std::string> ids{"3_1_3",        "11100000",      "GetItemFromInventoryTutorial",
                                            "ShopTutorial", "DailyTutorial", "20000000"};
  return ids;
}

inline void MarkIntroductionsPlayed(GameData& data) {
  for (const auto& id : MergeScreenIntroductions()) {
    if (std::find(data.Tutorials.begin(), data.Tutorials.end(), id) == data.Tutorials.end()) {
      data.Tutorials.push_back(id);
    }
  }
}

}  // namespace mk
