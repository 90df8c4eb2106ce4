#pragma once

#include <string>

#include "core/store/PreferenceKeys.h"
#include "platform/Object.h"
#include "platform/Singleton.h"

namespace mk {

// The account facade: opens the login panel, tells whether the player is
// signed in, and signs out (reloading the game through "Reset").
class AccountTransactionController final : public engine::Singleton<AccountTransactionController> {
 public:
  static constexpr const char* kLoginApplePreference = PreferenceKeys::LoginApple;
  static constexpr const char* kAppleUserIdPreference = "AppleUserId";

  std::string loginPanelPrefab;  // asset address of the login panel (default: its template)

  // Builds the panel on a later frame, under `parent` (null: the active scene).
  void SpawnLoginPanel(engine::GameObject* parent = nullptr);
  static bool IsLoggedIn();
  static bool IsLoggedInFB();
  static void LogOut();
  // Asks the scene switcher for "Reset" (ignored while a change runs).
  static void ReloadGame();
};

}  // namespace mk
