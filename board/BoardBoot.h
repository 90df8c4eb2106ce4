#pragma once

namespace mk {

// Adds the merge board to the "Merge" scene.
void RegisterBoard();
// Registers only what core reaches of the board screen; RegisterBoard includes it.
void RegisterBoardServices();

}  // namespace mk
