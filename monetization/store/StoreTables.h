#pragma once

namespace mk {

// The shop's and the store's tables: the shop rows, the store's packs and the
// relax corner's ladder.
void RegisterStoreTables();

}  // namespace mk
