#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace mk {

// The ticket-to-level rules the season passes share.
class PassTrack {
 public:
  // The cumulative `ticketRequire` of each level row, in order (0 for a row without one).
  static std::vector<int> Requirements(const nlohmann::json& levelRows);
  // The index of the first level whose requirement is above `tickets`; once
  // the last requirement is reached, the last index (a gain that jumps past
  // several levels, the last included, lands on the last level).
  static int LevelFor(const std::vector<int>& requirements, int tickets);
  // True when level index `i` is complete for `tickets`.
  static bool Reached(const std::vector<int>& requirements, int i, int tickets);

  // The counter of the current level: the fill and the "a/b" text; at the
  // last level with its requirement met the text is `maxText`.
  struct Counter {
    float fill = 0;
    std::string text;
    int levelShown = 1;
  };
  static Counter CounterFor(const std::vector<int>& requirements, int tickets, int level,
                            const std::string& maxText);
};

}  // namespace mk
