#pragma once

namespace mk {

// The live events' tables: each event's record and its reward rows, and the
// merge event's starting board.
void RegisterEventTables();

}  // namespace mk
