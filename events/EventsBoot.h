#pragma once

namespace mk {

// Registers the live events: the purchase records of their products and the
// HUD buttons and panels of the game scenes.
void RegisterEvents();

}  // namespace mk
