#include "ui/UiBoot.h"

#include "core/startup/GameSceneParts.h"
#include "core/store/DataController.h"
#include "ui/hub/HudScene.h"
#include "ui/hub/UIController.h"
#include "ui/ShellScriptCommands.h"

namespace mk {

void RegisterUi() {
  GameSceneParts::Add("Decoration", GameSceneParts::kHud, [] { BuildHud(false); });
  GameSceneParts::Add("Merge", GameSceneParts::kHud, [] { BuildHud(true); });

  // The data store reports first discoveries to the scene's hub (a board that shows them itself may take over).
  auto& hooks = DataController::GetHooks();
  if (!hooks.showDiscoveryReward) {
    hooks.showDiscoveryReward = [](const std::string& id, int level) {
      if (auto* hub = UIController::Current()) hub->ShowDiscoveryReward(id, level);
    };
  }
  if (!hooks.showMiniDiscoveryReward) {
    hooks.showMiniDiscoveryReward = [](const std::string& id, int level) {
      if (auto* hub = UIController::Current()) hub->ShowMiniDiscoveryReward(id, level);
    };
  }
  RegisterShellScriptCommands();
}

}  // namespace mk
