#pragma once

#include "app/GameSession.h"

namespace mk::app {

// Runs the game in its window until the player closes it, passing each frame
// the real time it took (capped, so a stall never jumps the game far ahead).
int RunWindowed(GameSession& session);

}  // namespace mk::app
