#pragma once

#include <optional>
#include <string_view>

#include "platform/render/PixelImage.h"

namespace engine::art {

// An item id "TypeID_ItemType_Level" split into its numbers.
struct ItemKey {
  int chain = 0;     // type id
  int itemType = 0;  // 1 plain, 2/3/5/7 producers, 4 consumables, 6 chests
  int level = 0;
};

std::optional<ItemKey> ParseItemId(std::string_view id);

// Draws the icon of an item by rule: the chain picks the shape and the hue,
// the kind adds a plate (producers), a tag (consumables) or a chest body, and
// the level grows the shape, adds detail and shows its number in a badge.
render::PixelImage DrawItemIcon(const ItemKey& key, int size = 128);

// "gold", "Gem", "Energy", "Exp" (the names after "icon_").
std::optional<render::PixelImage> DrawCurrencyIcon(std::string_view name, int size = 128);

}  // namespace engine::art
