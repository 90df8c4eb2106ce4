#pragma once

namespace mk {

// The one gate of every developer action: only a test device (listed in
// "test_ids") may see or run one. Checked where an action is shown and again
// where it runs; a preference alone never unlocks anything.
class CheatAccess {
 public:
  static constexpr const char* kCheatActivePreference = "IsCheatActive";

  static bool IsAllowed();
  // True only on a test device whose developer panel switched the cheats on.
  static bool IsCheatActive();
  // Refused (false, nothing stored) unless IsAllowed.
  static bool SetCheatActive(bool active);
  // IsAllowed, with a log line naming the refused action when it is not.
  static bool Permit(const char* action);
};

}  // namespace mk
