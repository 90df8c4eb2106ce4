#pragma once

namespace mk {

// Adds the board's own drawn sprites to the interface atlas (once per run):
// "eff_glow" (the producer's ready glow), "eff_spawn" (the landing burst),
// "eff_time_skip" (the hourglass flash of a time skip), "eff_blue" (the
// highlight ring of special items), "tap_me" (the pointing finger over a
// producer), "open_me" (the bouncing arrow over a chest), "chest_can_open"
// (the open padlock badge), "clock" (the recharge clock's face) and
// "clock_fill" (the disc the clock fills radially).
void EnsureBoardArt();

}  // namespace mk
