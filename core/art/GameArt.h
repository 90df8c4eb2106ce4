#pragma once

#include <string>
#include <vector>

namespace mk::art {

// The title backdrop comes in a grid of tiles, "title_backdrop_<column>_<row>"
// (row 0 at the top), laid side by side over the screen.
inline constexpr int kBackdropColumns = 4;
inline constexpr int kBackdropRows = 8;
std::string BackdropTileName(int column, int row);

// The game's own sprites in the interface atlas: the title art and the curtain.
std::vector<std::string> TitleSpriteNames();

// Item ids found in the item table, in table order (empty when it is missing).
std::vector<std::string> KnownItemIds();

// Adds the game's pictures to the engine's drawn art (done at boot, again: nothing):
// - "Icon_Item.spriteatlas": "icon_" + item id for any id "TypeID_ItemType_Level",
//   drawn on first use, plus the currency icons "icon_gold", "icon_Gem",
//   "icon_Energy", "icon_Exp";
// - "UI.spriteatlas": the title art and the loading curtain (TitleSpriteNames);
// - "Decoration.spriteatlas": "furniture_<id>" and "character_<name>" drawn
//   on first use by rule.
// The gallery shows the ids of the item table.
void RegisterGameArt();
// Registers the game's pictures and draws the art of the run that is not drawn yet.
void EnsureGameArt();

}  // namespace mk::art
