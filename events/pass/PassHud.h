#pragma once

#include "events/pass/PassPanel.h"

namespace mk {

// The two passes' models and their HUD buttons in the hub's left panel of
// both game scenes (the restaurant introduces each pass through its services).
PassModel MergePassModel();
PassModel TaskPassModel();
// The open handlers of the HUD buttons (the merge-ticket pass starts a new
// cycle here when the last one is over).
PassPanel* OpenMergePass();
PassPanel* OpenTaskPass();
void RegisterPassHud();

}  // namespace mk
