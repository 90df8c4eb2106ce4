#pragma once

#include <vector>

#include "platform/JsonRecord.h"

namespace mk {

// A currency amount: ids 1000000 coins, 2000000 gems, 3000000 energy, 4000000 experience.
struct Collectible {
  int id = 0;
  int amount = 0;

  Collectible() = default;
  Collectible(int idIn, int amountIn) : id(idIn), amount(amountIn) {}

  bool operator==(const Collectible&) const = default;

  ENGINE_JSON_FIELDS(id, amount)
};

// The built-in "collectible_data": the starting amounts of a new game.
struct Collectibles {
  std::vector<Collectible> collectibles;

  ENGINE_JSON_FIELDS(collectibles)
};

}  // namespace mk
