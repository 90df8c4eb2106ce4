#pragma once

namespace mk {

// Connects the daily orders and missions to the data store's hooks, the
// board, the one-second clocks' daily reset and the order row.
void RegisterDaily();

}  // namespace mk
