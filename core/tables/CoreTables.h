#pragma once

namespace mk {

// Core's tables: the items and chains, the starting wallet, the start-up
// records (version, consent type, update notice, review flag, test devices)
// and the player segments.
void RegisterCoreTables();

}  // namespace mk
