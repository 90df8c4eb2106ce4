#pragma once

#include <vector>

#include "platform/JsonRecord.h"

namespace mk {

// One row of the furniture table "decoration_data".
struct DecorationData {
  int id = 0;
  std::vector<int> skinPrices;  // gold price per skin, skin 0 first; 0 or less is free
  std::vector<int> currencies;

  ENGINE_JSON_FIELDS(id, skinPrices, currencies)
};

// The root record of "decoration_data".
struct DecorationCollection {
  std::vector<DecorationData> decorationsCollection;

  ENGINE_JSON_FIELDS(decorationsCollection)
};

// The saved state of one piece of furniture: per skin -1 locked, 0 owned, 1 active.
struct DecorationState {
  int id = 0;
  std::vector<int> skins;

  DecorationState() = default;
  // Locks every skin with a price and owns the free ones.
  explicit DecorationState(const DecorationData& data);

  // The first skin above 0, or 0 when there is none.
  int Skin() const;
  // Makes `skin` the only active one. Ownership is not checked.
  void SetSkin(int skin);
  bool CanApplySkin(int index) const;

  ENGINE_JSON_FIELDS(id, skins)
};

}  // namespace mk
