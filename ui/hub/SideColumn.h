#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace mk {

// A side column of the restaurant screen (the content of AniLeft or AniRight):
// the event and offer buttons that the features put in it come and go with
// their events, so none has a place of its own. Each frame every live button
// (an active child holding an active button) takes the next free slot from
// the top, in the order the buttons were added, scaled to fit its slot.
class SideColumn final : public engine::Component {
 public:
  enum Side { Left, Right };
  Side side = Left;

  // The centre of slot `slot` (0 at the top) in the column's content.
  static engine::Vec2 SlotCentre(Side side, int slot);
  // How many slots the column holds between the top bar and the bottom row.
  static int SlotCount(Side side);

 protected:
  void LateUpdate() override;
};

}  // namespace mk
