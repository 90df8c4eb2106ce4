#pragma once

namespace mk {

// The script driver's ad commands, each answering with the facade's state:
//   ads                     readiness, banner, pacing counters, the last ad's callbacks
//   ads player LEVEL [SPENT] sets the level (and lifetime spend) that pick the segment
//   ads counter NAME        a placement's count, quota, cooldown and gates
//   ads video NAME          a rewarded placement as a screen uses it (counted on reward)
//   ads interstitial NAME   an interstitial moment (ClickFinishTask, ClickLevelUp, ...)
//   ads close               closes the test ad on screen, as its close button does
//   ads banner on|off       the restaurant's banner moment, or the board's
void RegisterAdsScriptCommands();

}  // namespace mk
