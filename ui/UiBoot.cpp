/*
 * Hooks the shell into the game: the HUD builders are stored per scene name as lambdas, with true
 * passed for "Merge", while services and script commands are registered at once.
 */
#include "ui/UiBoot.h"

#include "core/startup/GameSceneParts.h"
#include "ui/ShellScriptCommands.h"
#include "ui/hub/HudScene.h"
#include "ui/hub/UIController.h"
#include "ui/startup/ConsentPopup.h"
#include "ui/startup/UnreadableSaveNotice.h"

namespace mk {

void RegisterUiServices() { RegisterConsentPopup(); }

void RegisterUi() {
  GameSceneParts::Add("Decoration", GameSceneParts::kHud, [] { BuildHud(false); });
  GameSceneParts::Add("Merge", GameSceneParts::kHud, [] { BuildHud(true); });
  UnreadableSaveNotice::Register();

  RegisterUiServices();
  RegisterShellScriptCommands();
}

}  // namespace mk
