#pragma once

#include <functional>
#include <string>

namespace mk {

// Wipes the account's data on this device after the account was deleted: a
// new game, every preference and every ".dat" file of the data folder gone
// (but for the unreadable saves kept aside),
// signed out, the data loaded again and the game carried on through "Reset".
class AccountDataWipe {
 public:
  struct Deletion {
    bool completed = false;
    bool failed = false;
    std::string error;
  };
  // Signs out of the social login when a user is signed in (unset: nothing to sign out of).
  static void SetSignOut(std::function<void()> signOut);
  static void ReloadAfterDeleteAcc(const Deletion& deleteTask);
};

}  // namespace mk
