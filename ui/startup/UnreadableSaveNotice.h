#pragma once

namespace mk {

// Tells the player, once, that their saved game could not be read and where
// the old files were kept: at the first game scene after the data store set
// them aside (the note waits in the preferences until it was shown).
class UnreadableSaveNotice {
 public:
  // Shows the message panel when a note is waiting; true when it did.
  static bool ShowIfPending();
  // Adds the check to the game scenes.
  static void Register();
};

}  // namespace mk
