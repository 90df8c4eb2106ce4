#pragma once

#include <string>
#include <vector>

namespace engine::art {

// Atlas names the game and the gallery use.
inline constexpr const char* kItemAtlas = "Icon_Item.spriteatlas";
inline constexpr const char* kInterfaceAtlas = "UI.spriteatlas";
inline constexpr const char* kDecorationAtlas = "Decoration.spriteatlas";

// Generates every drawn atlas once per run (later calls do nothing), copying
// what an earlier run kept (KeptArt) instead of drawing it again:
// - "Icon_Item.spriteatlas": "icon_" + item id for the ids of the item table
//   (and, on first use, for any other id of the same form), plus the currency
//   icons "icon_gold", "icon_Gem", "icon_Energy", "icon_Exp";
// - "UI.spriteatlas": buttons, panels, bars, the board cell, the selection
//   frame, bubble, cobweb, carton, chest, toggle, slider and hand sprites,
//   the title art, the loading bar and the curtain (names in InterfaceSpriteNames);
// - "Decoration.spriteatlas": "furniture_<id>" and "character_<name>" drawn
//   on first use by rule.
void EnsureDrawnArt();

std::vector<std::string> InterfaceSpriteNames();

// The title backdrop comes in a grid of tiles, "title_backdrop_<column>_<row>"
// (row 0 at the top), laid side by side over the screen.
inline constexpr int kBackdropColumns = 4;
inline constexpr int kBackdropRows = 8;
std::string BackdropTileName(int column, int row);
// Item ids found in the item table, in table order (empty when it is missing).
std::vector<std::string> KnownItemIds();

}  // namespace engine::art
