#pragma once

namespace mk {

// Adds the interface shell's own drawn sprites (once per run): to the
// interface atlas "ribbon", "btn_close", "star_on", "star_off", "box_off",
// "dot_red", "plus", "gear", "switch_on", "switch_off", "glow"; to the item
// atlas the icons of the reward keys "icon_Coin", "icon_QuestionMask",
// "icon_MiniTicket", "icon_KeyEndless", "icon_UnlimitedEnergy".
void EnsureShellArt();

}  // namespace mk
