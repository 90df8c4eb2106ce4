#pragma once

namespace mk {

// Adds the merge board to the "Merge" scene.
void RegisterBoard();
// Registers only what core reaches of the board screen; RegisterBoard includes it.
void RegisterBoardServices();
// Builds the board screen's part of the "Merge" scene: board, bar, inventory button and screen state.
void BuildBoardScreen();

}  // namespace mk
