#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/data/Pack.h"
#include "monetization/store/StoreTableKeys.h"
#include "platform/JsonRecord.h"

namespace mk {

// The root of a pack table ("IAP_Config", "relax_corner").
struct Packs {
  std::vector<Pack> packs;
  ENGINE_JSON_FIELDS(packs)

  const Pack* GetPackById(const std::string& packId) const;
  const Pack* GetPackByName(const std::string& name) const;
  float GetPackPrice(const std::string& packId) const;
  std::string GetPackTier(const std::string& packId) const;
};

// Searches of the built-in catalogue "IAP_Config". The table is read afresh on
// every call, so each returned pack is the caller's own copy.
class IAPPackHelper {
 public:
  static constexpr const RecordTableKey<Packs>& kTableKey = TableKeys::IAP_Config;

  static Packs Catalogue();
  static std::optional<Pack> GetPack(const std::string& packId);
  static std::optional<Pack> GetPackByName(const std::string& name);
  static float GetPackPrice(const std::string& packId);
  static std::string GetPackTier(const std::string& packId);
  // "<packId>_timestamp": the float preference of when the pack's offer started.
  static std::string GetTimeStampKey(const std::string& packId) { return packId + "_timestamp"; }
};

}  // namespace mk
