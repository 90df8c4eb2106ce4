#pragma once

namespace mk {

// The script driver's game commands:
//   state                  the save record in memory and the switcher's state
//   consent accept|decline answers the consent popup
//   save [COINS]           adds COINS (default 0) to the coins and saves
//   goto SCENE             asks the switcher for a game scene from a game scene
//   reset                  goes to the "Reset" scene behind the curtain
//   developer [cheats on|off]  this device's developer gate ("test_ids"), and the
//                          developer panel's cheat switch (refused off test devices)
//   segment                the player segment, the level and the thresholds it used
void RegisterGameScriptCommands();
// The developer and segment commands (registered by RegisterGameScriptCommands).
void RegisterServiceScriptCommands();

}  // namespace mk
