#pragma once

namespace mk {

// Adds the merge board to the "Merge" scene.
void RegisterBoard();

}  // namespace mk
