#include "progression/tutorial/TutorialBoot.h"

#include "core/services/TutorialService.h"
#include "core/startup/GameSceneParts.h"
#include "platform/GameObject.h"
#include "progression/TutorialStart.h"
#include "progression/restaurant/LoadingSequence.h"
#include "progression/restaurant/RestaurantScreen.h"
#include "progression/tutorial/TutorialCatalogue.h"

namespace mk {

namespace {
class CatalogueTutorials final : public TutorialService {
 public:
  bool Create(const std::string& id) override { return TutorialCatalogue::Create(id); }
};
}  // namespace

void RegisterTutorialServices() {
  static CatalogueTutorials tutorials;
  Service<TutorialService>::Register(&tutorials);
}

void RegisterTutorials() {
  TutorialCatalogue::RegisterBuiltIn();
  // The screens of progression that start a tutorial by id (the daily-order info popup).
  TutorialStart::spawn = [](const std::string& id) { return TutorialCatalogue::Create(id); };
  // The restaurant's own triggers start the real templates.
  restaurant::MainMenuState::spawnFirstTutorial = [] { TutorialCatalogue::Create("10000000"); };
  restaurant::MainMenuState::spawnStoryOpenRes2 = [] { TutorialCatalogue::Create("Story_OpenRes2"); };
  restaurant::spawnDailyMissionTutorial = [] { TutorialCatalogue::Create("ShowDailyMission"); };
  for (const char* scene : {"Merge", "Decoration"}) {
    GameSceneParts::Add(scene, GameSceneParts::kHud + 50, [name = std::string(scene)] {
      engine::GameObject::Create("TutorialTriggers")->AddComponent<TutorialTriggers>()->sceneName = name;
    });
  }
}

}  // namespace mk
