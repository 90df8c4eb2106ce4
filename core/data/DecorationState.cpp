/*
 * Keeps the lock, ownership and active marks of a furniture piece's skins.
 */
#include "core/data/DecorationState.h"

namespace mk {

DecorationState::DecorationState(const DecorationData& data) : id(data.id) {
  skins.reserve(data.skinPrices.size());
  // Prices {0, 500} give {0, -1}: nothing starts active.
  for (int price : data.skinPrices) skins.push_back(price > 0 ? -1 : 0);
}

int DecorationState::Skin() const {
  for (std::size_t i = 0; i < skins.size(); ++i) {
    if (skins[i] > 0) return static_cast<int>(i);
  }
  return 0;
}

void DecorationState::SetSkin(int skin) {
  for (int& entry : skins) {
    if (entry > 0) entry = 0;
  }
  // An index out of range leaves no skin active, and Skin() then reports 0.
  if (skin >= 0 && skin < static_cast<int>(skins.size())) skins[skin] = 1;
}

bool DecorationState::CanApplySkin(int index) const {
  return index >= 1 && index < static_cast<int>(skins.size()) && skins[index] >= 0;
}

}  // namespace mk
