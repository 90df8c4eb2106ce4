#include "core/startup/StartupScenes.h"

#include "core/analytics/VantorAnalyticController.h"
#include "core/audio/AudioController.h"
#include "core/config/FirebaseServiceController.h"
#include "core/energy/EnergyService.h"
#include "core/messaging/MessageManager.h"
#include "core/registry/ResourceHelper.h"
#include "core/startup/AutoLoadScene.h"
#include "core/startup/GameSceneParts.h"
#include "core/startup/LoadingSceneController.h"
#include "core/startup/PlaceholderScreen.h"
#include "core/startup/SceneController.h"
#include "core/startup/SplashController.h"
#include "core/startup/UMPManager.h"
#include "core/store/DataController.h"
#include "core/timers/GlobalTimer.h"
#include "platform/Scene.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UiFactory.h"

namespace mk {

namespace {

using engine::GameObject;

template <class T>
T* AddOn(const char* name) {
  return GameObject::Create(name)->AddComponent<T>();
}

void BuildSceneController() {
  namespace ui = engine::ui::factory;
  auto* root = GameObject::Create("SceneController");
  auto* canvas = ui::MakeCanvas("LoadCanvas", 250, 0.f, root)->gameObject();
  const float left = (1080.f - StartupScenes::kBarWidth) / 2.f;
  ui::MakeImage(canvas, "BarBackground", engine::art::kInterfaceAtlas, "bar_bg", {0.f, 0.15f}, {left, 0.f},
                {StartupScenes::kBarWidth, StartupScenes::kBarHeight});
  auto* bar = ui::MakeImage(canvas, "ProgressBar", engine::art::kInterfaceAtlas, "bar_fill", {0.f, 0.15f}, {left, 0.f},
                            {StartupScenes::kBarWidth, StartupScenes::kBarHeight});
  auto* star = ui::MakeImage(bar->gameObject(), "Star", engine::art::kInterfaceAtlas, "spark", {0.f, 0.5f}, {0.f, 0.f},
                             {64.f, 64.f});
  auto* switcher = root->AddComponent<SceneController>();
  switcher->progressBar = bar->rectTransform();
  switcher->loadCanvas = canvas;
  switcher->star = star->gameObject();
}

void BuildPlaceholder(const char* name, const char* label, const char* buttonName, const char* switchTo,
                      bool checksVersion) {
  namespace ui = engine::ui::factory;
  auto* root = ui::MakeCanvas(name)->gameObject();
  ui::MakeFill(root, "Background", engine::Color{0.96f, 0.87f, 0.62f, 1.f});
  ui::MakeText(root, "Label", label, 72.f, {0.5f, 0.5f}, {0.f, 200.f}, {900.f, 200.f});
  auto* button = ui::MakeButton(root, buttonName, buttonName, "btn_green", {0.5f, 0.5f}, {0.f, -200.f}, {420.f, 130.f});
  GameObject::Create("ResourceHelper", root)->AddComponent<ResourceHelper>();
  auto* screen = root->AddComponent<PlaceholderScreen>();
  screen->label = label;
  screen->switchTo = switchTo;
  screen->checksVersion = checksVersion;
  engine::Ref<PlaceholderScreen> self(screen);
  button->onClick.AddListener([self] {
    if (auto* s = self.Get()) s->OnClickSwitch();
  });
}

}  // namespace

void StartupScenes::BuildServices() {
  AddOn<MessageManager>("MessageManager");
  AddOn<GlobalTimer>("GlobalTimer");
  AddOn<EnergyService>("EnergyService");
  AddOn<MiniGlobalTimer>("MiniGlobalTimer");
  AudioController::Create();
  AddOn<VantorAnalyticController>("VantorAnalyticController");
  AddOn<UMPManager>("UMPManager");
  BuildSceneController();
  AddOn<DataController>("DataController");
  AddOn<FirebaseServiceController>("FirebaseServiceController");
}

void StartupScenes::Register() {
  using engine::SceneManager;
  SceneManager::RegisterBuiltIn(kFirstScene, [](engine::Scene&) { AddOn<SplashController>(kFirstScene); });
  SceneManager::RegisterBuiltIn("Splash", [](engine::Scene&) {
    BuildServices();
    GameSceneParts::BuildScene("Splash");
  });
  SceneManager::RegisterBuiltIn("Reset", [](engine::Scene&) {
    auto* autoLoad = AddOn<AutoLoadScene>("AutoLoadScene");
    autoLoad->sceneName = kAfterReset;
  });
  SceneManager::RegisterAddressable("Loading", [](engine::Scene&) {
    auto* root = GameObject::Create("Loading");
    auto* curtain = GameObject::Create("Curtain", root);
    root->AddComponent<LoadingSceneController>()->loadingAnimation = curtain;
  });
  SceneManager::RegisterAddressable("Decoration", [](engine::Scene&) {
    if (!GameSceneParts::BuildScene("Decoration")) BuildPlaceholder("Decoration", "Restaurant", "Play", "Merge", true);
  });
  SceneManager::RegisterAddressable("Merge", [](engine::Scene&) {
    if (!GameSceneParts::BuildScene("Merge")) BuildPlaceholder("Merge", "Board", "Back", "Decoration", false);
  });
}

}  // namespace mk
