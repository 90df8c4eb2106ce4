#pragma once

namespace mk {

// The script driver's store commands:
//   store                      the test store's state: open, pending purchases, the open request
//   store buy PRODUCT          presses a store button of PRODUCT (with its pack handler)
//   store answer approve|cancel|fail   answers the test store's dialog
void RegisterStoreScriptCommands();

}  // namespace mk
