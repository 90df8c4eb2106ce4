#pragma once

namespace mk {

// Adds the interface shell to the game scenes: the hub and the top bar (over
// whatever screen the other parts build) on "Decoration" and "Merge".
void RegisterUi();
// Registers only what core reaches of the shell (the discovery reward, the
// consent popup); RegisterUi includes it.
void RegisterUiServices();

}  // namespace mk
