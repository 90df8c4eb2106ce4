#pragma once

namespace mk {

// The script driver's `watch messages` and `watch analytics`.
void RegisterScriptWatches();

}  // namespace mk
