#pragma once

namespace mk {

// Where the merge screen shows an event's or a pass's button: in the columns
// beside the board (its bottom row holds the back, inventory and queue
// buttons), slots counted from the bottom. `x`, `y` are in the content of the
// bottom-left side panel (AniBotLeft), where the buttons live.
struct MergeScreenSlot {
  enum Column { Left, Right };
  float x = 0.f, y = 0.f;
  float scale = 1.f;

  static MergeScreenSlot At(Column column, int slot) {
    // The board leaves 156 of the 1080 on either side; the bottom panel's
    // centre is 150 from the screen's left and bottom edges. The lowest slot
    // sits just over the info bar, which ends 324 from the bottom.
    constexpr float kMargin = 156.f, kPanelCentre = 150.f, kLowest = 420.f, kStep = 170.f;
    const float centre = column == Left ? kMargin / 2.f : 1080.f - kMargin / 2.f;
    return {centre - kPanelCentre, kLowest + kStep * static_cast<float>(slot) - kPanelCentre, 0.7f};
  }
};

}  // namespace mk
