#pragma once

namespace mk {

// Adds the merge board to the "Merge" scene.
void RegisterBoard();
// Builds the board screen's part of the "Merge" scene: board, bar, inventory button and screen state.
void BuildBoardScreen();

}  // namespace mk
