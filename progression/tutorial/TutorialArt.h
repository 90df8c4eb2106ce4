#pragma once

namespace mk {

// Adds the tutorial's drawn sprites to the interface atlas once per run:
// "tut_guide" (the chef who explains the game), "tut_bubble" (a sliced speech
// bubble), and "tut_frame" (the glowing frame around a pointed item). The pointing hand
// is the shell's "hand".
void EnsureTutorialArt();

}  // namespace mk
