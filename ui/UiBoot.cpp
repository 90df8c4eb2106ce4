#include "ui/UiBoot.h"

#include "core/services/HubServices.h"
#include "core/startup/GameSceneParts.h"
#include "ui/ShellScriptCommands.h"
#include "ui/hub/HudScene.h"
#include "ui/hub/UIController.h"
#include "ui/startup/ConsentPopup.h"
#include "ui/startup/UnreadableSaveNotice.h"

namespace mk {

namespace {

// The data store reports first discoveries to the scene's hub.
class HubDiscoveryReward final : public DiscoveryRewardService {
 public:
  void ShowDiscoveryReward(const std::string& id, int level) override {
    if (auto* hub = UIController::Current()) hub->ShowDiscoveryReward(id, level);
  }
  void ShowMiniDiscoveryReward(const std::string& id, int level) override {
    if (auto* hub = UIController::Current()) hub->ShowMiniDiscoveryReward(id, level);
  }
};

}  // namespace

void RegisterUiServices() {
  static HubDiscoveryReward discovery;
  Service<DiscoveryRewardService>::Register(&discovery);
  RegisterConsentPopup();
}

void RegisterUi() {
  GameSceneParts::Add("Decoration", GameSceneParts::kHud, [] { BuildHud(false); });
  GameSceneParts::Add("Merge", GameSceneParts::kHud, [] { BuildHud(true); });
  UnreadableSaveNotice::Register();

  RegisterUiServices();
  RegisterShellScriptCommands();
}

}  // namespace mk
