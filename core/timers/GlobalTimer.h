#pragma once

#include "core/timers/ITimer.h"
#include "core/timers/OneSecondClock.h"

namespace mk {

// The one-second clock of the main board, the restaurant and the data store.
class GlobalTimer final : public OneSecondClock<GlobalTimer, ITimer> {};

// The twin clock of the 5-by-5 board.
class MiniGlobalTimer final : public OneSecondClock<MiniGlobalTimer, MiniITimer> {};

}  // namespace mk
