#pragma once

namespace mk {

// The board's tables: the first board and drops, the bubbles, the discovery
// lists, the mini board's drops and the inventory's slot prices.
void RegisterBoardTables();

}  // namespace mk
