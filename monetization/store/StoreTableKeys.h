#pragma once

// The keys of the store's tables, whose record lives in this folder.

#include "core/tables/TableKey.h"

namespace mk {
struct Packs;
}

namespace mk::TableKeys {

inline constexpr RecordTableKey<Packs> IAP_Config{"IAP_Config"};
inline constexpr RecordTableKey<Packs> relax_corner{"relax_corner"};

}  // namespace mk::TableKeys
