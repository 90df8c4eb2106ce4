/*
 * Decides by chain id who may carry a rank ticket; unlisted ids may.
 */
#include "core/data/ItemDataBase.h"

#include <algorithm>
#include <array>

namespace mk {

bool ItemDataBase::CanGenerateRankTicket(int id) {
  static constexpr std::array<int, 6> kFixed{1, 4, 7, 10, 12, 15};
  if (std::find(kFixed.begin(), kFixed.end(), id) != kFixed.end()) return false;
  // Both ends are included: 109 is refused, 110 passes.
  if (id >= 101 && id <= 109) return false;
  if (id >= 201 && id <= 210) return false;
  return id != 500;
}

}  // namespace mk
