#pragma once

namespace mk {

// Adds the orders and levels to the game: the order row of the "Merge"
// scene, the furniture data load, and the level-up when the restaurant loads.
void RegisterProgression();
// Registers only what core reaches of the orders, daily orders and missions and
// the decoration; RegisterProgression includes it.
void RegisterProgressionServices();

}  // namespace mk
