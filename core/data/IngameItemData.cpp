/*
 * Gives each item built in code its own instance id.
 */
#include "core/data/IngameItemData.h"

#include <algorithm>

#include "platform/Crypto.h"

namespace mk {

std::string NewInstanceID() {
  auto guid = engine::Crypto::NewGuid();
  // Dropping the four hyphens of the 36-character GUID leaves 32 digits.
  guid.erase(std::remove(guid.begin(), guid.end(), '-'), guid.end());
  return guid;
}

IngameItemData::IngameItemData() : InstanceID(NewInstanceID()) {}

IngameItemData::IngameItemData(std::string id, mk::Point point)
    : ID(std::move(id)), Point(point), InstanceID(NewInstanceID()) {}

}  // namespace mk
