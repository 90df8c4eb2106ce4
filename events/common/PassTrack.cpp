/*
 * Works out pass levels from cumulative ticket requirements. The list built from the level rows
 * feeds the level lookup, the completion test and the counter, which share its 0-based indexes.
 */
#include "events/common/PassTrack.h"

#include <algorithm>

namespace mk {

std::vector<int> PassTrack::Requirements(const nlohmann::json& levelRows) {
  std::vector<int> out;
  if (!levelRows.is_array()) return out;
  for (const auto& row : levelRows) {
    const auto it = row.is_object() ? row.find("ticketRequire") : row.end();
    // A row without a usable number still adds an entry, so that index i keeps meaning level row
    // i.
    out.push_back(row.is_object() && it != row.end() && it->is_number_integer() ? it->get<int>() : 0);
  }
  return out;
}

int PassTrack::LevelFor(const std::vector<int>& requirements, int tickets) {
  for (std::size_t i = 0; i < requirements.size(); ++i) {
    // With requirements 10, 25, 45, 25 tickets skip the first two and give index 2; 60 tickets
    // pass the whole list and also give 2, the last index.
    if (requirements[i] > tickets) return static_cast<int>(i);
  }
  return requirements.empty() ? 0 : static_cast<int>(requirements.size()) - 1;
}

bool PassTrack::Reached(const std::vector<int>& requirements, int i, int tickets) {
  return i >= 0 && i < static_cast<int>(requirements.size()) &&
         tickets >= requirements[static_cast<std::size_t>(i)];
}

PassTrack::Counter PassTrack::CounterFor(const std::vector<int>& requirements, int tickets, int level,
                                         const std::string& maxText) {
  Counter c;
  if (requirements.empty()) return c;
  level = std::clamp(level, 0, static_cast<int>(requirements.size()) - 1);
  c.levelShown = level + 1;
  const int from = level == 0 ? 0 : requirements[static_cast<std::size_t>(level - 1)];
  const int to = requirements[static_cast<std::size_t>(level)];
  // At least 1, so two equal requirements cannot cause a division by zero. With 10, 25, 45, level
  // 1 and 18 tickets, the span is 15 and the text "8/15".
  const int span = std::max(1, to - from);
  const int inLevel = std::max(0, tickets - from);
  c.fill = std::clamp(static_cast<float>(inLevel) / static_cast<float>(span), 0.f, 1.f);
  if (level == static_cast<int>(requirements.size()) - 1 && tickets >= to && !maxText.empty()) {
    c.text = maxText;
  } else {
    c.text = std::to_string(std::min(inLevel, span)) + "/" + std::to_string(span);
  }
  return c;
}

}  // namespace mk
