#pragma once

#include <optional>
#include <string_view>

#include "platform/art/Shapes.h"
#include "platform/render/PixelImage.h"

namespace mk::art {
// The engine's colours, shapes and drawing primitives, which the game's pictures are made of.
using namespace engine;
using namespace engine::art;
namespace render = engine::render;
}  // namespace mk::art

namespace mk::art {

// An item id "TypeID_ItemType_Level" split into its numbers.
struct ItemKey {
  int chain = 0;     // type id
  int itemType = 0;  // 1 plain, 2/3/5/7 producers, 4 consumables, 6 chests
  int level = 0;
};

std::optional<ItemKey> ParseItemId(std::string_view id);

// Draws the icon of an item as the kitchen thing its chain is (a fridge,
// vegetables, coffee, coins...), the level choosing the stage of the thing
// and shown in a badge; producers stand in a warm glow.
render::PixelImage DrawItemIcon(const ItemKey& key, int size = 128);
// The same thing without the badge or the glow (for places that show the level otherwise).
render::PixelImage DrawItemThing(const ItemKey& key, int size = 128);

// "gold", "Gem", "Energy", "Exp" (the names after "icon_"): the counters'
// icons, drawn as the first coin, gem and energy items.
std::optional<render::PixelImage> DrawCurrencyIcon(std::string_view name, int size = 128);

}  // namespace mk::art
