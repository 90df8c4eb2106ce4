#pragma once

namespace mk {

// Registers what core and the shop reach of the live events (LiveEventService).
// Called once at boot, right after the other folders' registrations.
void RegisterEventServices();

}  // namespace mk
