#pragma once

namespace mk {

// On the splash: once the save is loaded, the icons of the items on the
// boards, in the inventory and in the queue are drawn ahead, a few a frame,
// so the board's first frame does not stall drawing them.
void BuildBoardIconsAhead();

}  // namespace mk
