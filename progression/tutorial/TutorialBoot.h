#pragma once

namespace mk {

// The tutorial catalogue and the triggers of the game scenes.
void RegisterTutorials();
// The tutorials as the screens below them reach them (TutorialService).
void RegisterTutorialServices();

}  // namespace mk
