#pragma once

namespace mk {

// The merge event's HUD buttons in both game scenes (the event with its
// countdown and ticket badge, and its pack with the pack's window), the pack
// popup and the restaurant's one-time introduction.
void RegisterMergeEventHud();
// Redraws the scene's event button (its badge follows the ticket balance).
void RefreshMergeEventHud();

}  // namespace mk
