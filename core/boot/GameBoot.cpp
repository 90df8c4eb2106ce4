#include "core/boot/GameBoot.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace mk {

void RegisterGame() {
  // The start-up road replaces this placeholder with the splash scene.
  engine::SceneManager::RegisterBuiltIn("Boot", [](engine::Scene&) { engine::GameObject::Create("Boot"); });
}

std::string FirstSceneName() { return "Boot"; }

}  // namespace mk
