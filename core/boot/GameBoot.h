#pragma once

#include <string>

namespace mk {

// Registers the game's scenes, object templates and start hooks with the
// engine. Called once per process before the application runs.
void RegisterGame();

// The built-in scene the application opens first.
std::string FirstSceneName();

}  // namespace mk
