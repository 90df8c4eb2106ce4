#pragma once

#include <string>
#include <vector>

#include "core/data/KeyValue.h"
#include "platform/JsonRecord.h"

namespace mk {

// A reward bundle: the content of a store product and of every reward panel.
struct Pack {
  std::string PackID;
  float Price = 0;
  std::string PackTier;
  std::string PackName;
  std::vector<KeyValue> Items;
  int packLifeTime = 86400;
  ENGINE_JSON_FIELDS(PackID, Price, PackTier, PackName, Items, packLifeTime)
};

}  // namespace mk
