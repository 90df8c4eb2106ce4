#pragma once

#include <string>
#include <vector>

namespace engine::art {

// Atlas names the game and the gallery use.
inline constexpr const char* kItemAtlas = "Icon_Item.spriteatlas";
inline constexpr const char* kInterfaceAtlas = "UI.spriteatlas";
inline constexpr const char* kDecorationAtlas = "Decoration.spriteatlas";

// Draws the interface atlas "UI.spriteatlas" once per run (buttons, panels,
// bars, the board cell, the selection frame, bubble, cobweb, carton, chest,
// toggle, slider, hand and wheel sprites and the loading bar: names in
// InterfaceSpriteNames), copying what an earlier run kept (KeptArt) instead
// of drawing it again, then runs every art painter added.
void EnsureDrawnArt();

std::vector<std::string> InterfaceSpriteNames();

// A painter adds a layer's own drawings to the atlases; it runs on every
// EnsureDrawnArt and does nothing when its drawings are there already.
using ArtPainter = void (*)();
// Adds a painter once (again: nothing); it runs at once when the interface
// atlas is drawn already.
void AddArtPainter(ArtPainter painter);

// The item ids the gallery shows ("icon_" + id in the item atlas), as the
// game sets them; empty until then.
void SetShowcaseItems(std::vector<std::string> ids);
const std::vector<std::string>& ShowcaseItems();

}  // namespace engine::art
