#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/data/GameData.h"
#include "progression/tutorial/TutorialCatalogue.h"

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

inline void MarkPlayed(GameData& data, const std::string& id) {
  if (std::find(data.Tutorials.begin(), data.Tutorials.end(), id) == data.Tutorials.end())
    data.Tutorials.push_back(id);
}

// The arrival tutorials and the items the guide introduces when they first show up on the board.
inline void MarkIntroductionsPlayed(GameData& data) {
  for (const auto& id : MergeScreenIntroductions()) MarkPlayed(data, id);
  for (const auto& id : TutorialCatalogue::ItemIntroductions()) MarkPlayed(data, id);
}

// The live events' introductions on the merge screen: the two passes, the
// league and the merge event. A save edited to stand for a player who has
// seen them marks them played, so none opens over the screen.
inline void MarkEventIntroductionsPlayed(GameData& data) {
  for (const char* id : {"ShowEventPass", "ShowEventPass2", "ShowEventRank2", "ShowEventMerge"})
    MarkPlayed(data, id);
}

}  // namespace mk
