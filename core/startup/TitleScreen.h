#pragma once

#include "platform/GameObject.h"

namespace mk {

// The game's title picture, a root canvas of its own: a sunny kitchen wall
// over a checked tablecloth inside a wooden frame, the marigold emblem and the
// name on a ribbon. The first scene shows it from its first frame, the splash
// and the reset scene under their loading bar.
engine::GameObject* BuildTitleScreen(const char* name, int sortingOrder);

}  // namespace mk
