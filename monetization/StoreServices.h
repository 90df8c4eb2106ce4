#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/data/KeyValue.h"
#include "platform/JsonRecord.h"

namespace mk {

// A reward bundle of the store and of reward panels.
struct Pack {
  std::string PackID;
  double Price = 0;
  std::string PackTier;
  std::string PackName;
  std::vector<KeyValue> Items;
  int packLifeTime = 86400;
  ENGINE_JSON_FIELDS(PackID, Price, PackTier, PackName, Items, packLifeTime)
};

struct PackCollection {
  std::vector<Pack> packs;
  ENGINE_JSON_FIELDS(packs)
};

// Packs of the built-in table "IAP_Config".
class IAPPackHelper {
 public:
  static std::optional<Pack> GetPack(const std::string& packId);
  // "<packId>_timestamp": the float preference of when the pack's offer started.
  static std::string GetTimeStampKey(const std::string& packId) { return packId + "_timestamp"; }
};

// The store's offers that the rest of the game asks about. Until the store is
// built nothing has been bought and the starter pack is never on offer.
class DailyOfferElement {
 public:
  // The offer was not taken today (its preference holds another day of the year).
  static bool IsOfferActive(const std::string& name);
};

class StarterPackIcon {
 public:
  static bool IsStarterPackActive();
};

}  // namespace mk
