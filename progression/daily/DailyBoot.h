#pragma once

namespace mk {

// Connects the daily orders and missions to the data store, the board, the
// one-second clocks' daily reset and the order row.
void RegisterDaily();
// Registers the daily orders and missions as the data store's services.
void RegisterDailyServices();

}  // namespace mk
