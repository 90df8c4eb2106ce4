#pragma once

namespace mk {

// The tables of the orders, the levels, the milestones and the restaurant,
// and the daily layer's (RegisterDailyTables).
void RegisterProgressionTables();

}  // namespace mk
