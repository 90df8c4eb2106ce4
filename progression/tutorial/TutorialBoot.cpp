#include "progression/tutorial/TutorialBoot.h"

#include "core/startup/GameSceneParts.h"
#include "platform/GameObject.h"
#include "progression/tutorial/TutorialCatalogue.h"

namespace mk {

void RegisterTutorials() {
  TutorialCatalogue::RegisterBuiltIn();
  for (const char* scene : {"Merge", "Decoration"}) {
    GameSceneParts::Add(scene, GameSceneParts::kHud + 50, [name = std::string(scene)] {
      engine::GameObject::Create("TutorialTriggers")->AddComponent<TutorialTriggers>()->sceneName = name;
    });
  }
}

}  // namespace mk
