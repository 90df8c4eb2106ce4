#pragma once

// Counts heap allocations made by this process, so a benchmark can report
// how many a frame makes.

#include <cstdint>

namespace bench {

std::uint64_t AllocationCount();

}  // namespace bench
