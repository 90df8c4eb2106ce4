#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/data/GameData.h"

namespace mk {

// The merge screen's arrival tutorials, the full-board one and the double bubble's. A save edited to
// stand for a player past them marks them played, so no introduction holds the
// screen's input.
inline const std::vector<std::string>& MergeScreenIntroductions() {
  static const std::vector<std::string> ids{
      "3_1_3",    "11100000",          "GetItemFromInventoryTutorial", "ShopTutorial", "DailyTutorial",
      "20000000", "tutorialDoubBubble"};
  return ids;
}

// The items the guide introduces when they first show up on the board.
inline const std::vector<std::string>& ItemIntroductions() {
  static const std::vector<std::string> ids{"23_6_1", "27_4_1", "204_4_3", "107_6_1", "209_4_5", "202_4_5"};
  return ids;
}

inline void MarkIntroductionsPlayed(GameData& data) {
  std::vector<std::string> ids = MergeScreenIntroductions();
  ids.insert(ids.end(), ItemIntroductions().begin(), ItemIntroductions().end());
  for (const auto& id : ids) {
    if (std::find(data.Tutorials.begin(), data.Tutorials.end(), id) == data.Tutorials.end()) {
      data.Tutorials.push_back(id);
    }
  }
}

// The live events' introductions on the merge screen: the two passes, the
// league and the merge event. A save edited to stand for a player who has
// seen them marks them played, so none opens over the screen.
inline void MarkEventIntroductionsPlayed(GameData& data) {
  for (const char* id : {"ShowEventPass", "ShowEventPass2", "ShowEventRank2", "ShowEventMerge"}) {
    if (std::find(data.Tutorials.begin(), data.Tutorials.end(), id) == data.Tutorials.end()) {
      data.Tutorials.push_back(id);
    }
  }
}

}  // namespace mk
