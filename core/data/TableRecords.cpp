/*
 * Finds a shop item's price in a given currency by linear search.
 */
#include "core/data/TableRecords.h"

namespace mk {

std::optional<KeyValue> ShopItemConfig::GetCost(const std::string& costType) const {
  for (const auto& entry : Cost) {
    if (entry.Key == costType) return entry;
  }
  return std::nullopt;
}

}  // namespace mk
