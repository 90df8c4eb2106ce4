#pragma once

namespace mk {

// Builds the interface shell of a game scene: the hub with its side panels,
// the top bar, the effect layer and the screen's backdrop. `mergeScreen`:
// the board's scene ("Merge") rather than the restaurant ("Decoration").
void BuildHud(bool mergeScreen);

}  // namespace mk
