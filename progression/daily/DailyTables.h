#pragma once

namespace mk {

// The daily layer's tables: the daily orders and the daily missions.
void RegisterDailyTables();

}  // namespace mk
