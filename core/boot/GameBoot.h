#pragma once

#include <string>

namespace mk {

// Registers the game's scenes, object templates and start hooks with the
// engine. Called once per process before the application runs.
void RegisterGame();
// Registers only core's own services (the player data source of the
// configuration service, the consent step); RegisterGame includes it.
void RegisterGameServices();

// The built-in scene the application opens first.
std::string FirstSceneName();

}  // namespace mk
