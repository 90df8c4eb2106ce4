/*
 * Connects the tutorial catalogue to the rest of the game. One function offers it as a service
 * that creates a tutorial by id; the other fills it and adds a triggers object to the Merge and
 * Decoration scenes, which then decides what to start.
 */
#include "progression/tutorial/TutorialBoot.h"

#include "core/services/TutorialService.h"
#include "core/startup/GameSceneParts.h"
#include "platform/GameObject.h"
#include "progression/tutorial/TutorialCatalogue.h"

namespace mk {

namespace {
class CatalogueTutorials final : public TutorialService {
 public:
  bool Create(const std::string& id) override { return TutorialCatalogue::Create(id); }
};
}  // namespace

void RegisterTutorialServices() {
  // The service is registered by address, so the object must outlive this call.
  static CatalogueTutorials tutorials;
  Service<TutorialService>::Register(&tutorials);
}

void RegisterTutorials() {
  TutorialCatalogue::RegisterBuiltIn();
  for (const char* scene : {"Merge", "Decoration"}) {
    // Each scene's builder owns a copy of its name, because it runs after the loop variable is
    // gone.
    GameSceneParts::Add(scene, GameSceneParts::kHud + 50, [name = std::string(scene)] {
      engine::GameObject::Create("TutorialTriggers")->AddComponent<TutorialTriggers>()->sceneName = name;
    });
  }
}

}  // namespace mk
