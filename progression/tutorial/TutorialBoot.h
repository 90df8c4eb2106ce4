#pragma once

namespace mk {

// The tutorial catalogue and the triggers of the game scenes.
void RegisterTutorials();

}  // namespace mk
