#pragma once

#include <cstddef>

namespace mk {

// The live-event credit of one order line: trunc(item level x rarity / chain
// length x 0.5), whatever the line's count; 0 for an empty chain.
inline int OrderLineTickets(int itemLevel, int rarity, std::size_t chainLength) {
  if (chainLength == 0) return 0;
  const float x = static_cast<float>(itemLevel * rarity) / static_cast<float>(chainLength) * 0.5f;
  return static_cast<int>(x);
}

}  // namespace mk
