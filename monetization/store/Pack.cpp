/*
 * Finds packs by id or name in a table, and lets static helpers run the same searches on the
 * catalogue. A pack that is not found gives null, an empty optional, a price of 0 or an empty
 * tier, and an unreadable table acts like an empty one.
 */
#include "monetization/store/Pack.h"

#include "core/config/FirebaseServiceController.h"
#include "platform/Log.h"

namespace mk {

const Pack* Packs::GetPackById(const std::string& packId) const {
  for (const auto& pack : packs) {
    // The first match wins, and the pointer is good only while the packs vector lives unchanged.
    if (pack.PackID == packId) return &pack;
  }
  return nullptr;
}

const Pack* Packs::GetPackByName(const std::string& name) const {
  for (const auto& pack : packs) {
    if (pack.PackName == name) return &pack;
  }
  return nullptr;
}

float Packs::GetPackPrice(const std::string& packId) const {
  const auto* pack = GetPackById(packId);
  return pack ? pack->Price : 0.f;
}

std::string Packs::GetPackTier(const std::string& packId) const {
  const auto* pack = GetPackById(packId);
  return pack ? pack->PackTier : std::string();
}

Packs IAPPackHelper::Catalogue() {
  try {
    return FirebaseServiceController::Instance()->Read(kTableKey);
  } catch (const engine::JsonError& e) {
    engine::Log::Error("{} cannot be read: {}", kTableKey.name, e.what());
  }
  return {};
}

std::optional<Pack> IAPPackHelper::GetPack(const std::string& packId) {
  const auto catalogue = Catalogue();
  // The table is a local, so the pack must be copied out before it is destroyed.
  if (const auto* pack = catalogue.GetPackById(packId)) return *pack;
  return std::nullopt;
}

std::optional<Pack> IAPPackHelper::GetPackByName(const std::string& name) {
  const auto catalogue = Catalogue();
  if (const auto* pack = catalogue.GetPackByName(name)) return *pack;
  return std::nullopt;
}

float IAPPackHelper::GetPackPrice(const std::string& packId) { return Catalogue().GetPackPrice(packId); }

std::string IAPPackHelper::GetPackTier(const std::string& packId) { return Catalogue().GetPackTier(packId); }

}  // namespace mk
