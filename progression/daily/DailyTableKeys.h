#pragma once

// The keys of the daily tables whose record lives in this folder (the others
// are in core/tables/TableKeys.h).

#include <vector>

#include "core/tables/TableKey.h"

namespace mk {
struct DailyMissionsData;
}

namespace mk::TableKeys {

inline constexpr MappedTableKey<std::vector<DailyMissionsData>> DailyMissions{"DailyMissions"};

}  // namespace mk::TableKeys
