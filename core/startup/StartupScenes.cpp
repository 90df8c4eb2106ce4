/*
 * Registers a builder for each start-up scene and assembles the scenes' objects in code. Register
 * hands the scene manager one function per name, and the objects are made when a scene is loaded.
 * The services and the loading bar are created by the "Splash" builder, before GameSceneParts adds
 * its share. The curtain and both game scenes are registered as addressable and the others as
 * built in, which the flags passed to SceneController have to match. A game scene that
 * GameSceneParts does not build gets a placeholder screen instead.
 */
#include "core/startup/StartupScenes.h"

#include <string>
#include <tuple>

#include "core/analytics/VantorAnalyticController.h"
#include "core/audio/AudioController.h"
#include "core/config/FirebaseServiceController.h"
#include "core/energy/EnergyService.h"
#include "core/messaging/MessageManager.h"
#include "core/notifications/LocalNotificationManager.h"
#include "core/notifications/PushNotificationController.h"
#include "core/registry/ResourceHelper.h"
#include "core/startup/AutoLoadScene.h"
#include "core/startup/CurtainView.h"
#include "core/startup/GameSceneParts.h"
#include "core/startup/LoadingSceneController.h"
#include "core/startup/PlaceholderScreen.h"
#include "core/startup/SceneController.h"
#include "core/startup/SplashController.h"
#include "core/startup/TitleScreen.h"
#include "core/startup/UMPManager.h"
#include "core/store/DataController.h"
#include "core/timers/GlobalTimer.h"
#include "platform/Localization.h"
#include "platform/Scene.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"

namespace mk {

namespace {

using engine::GameObject;

// Creates an object without a parent and returns its new component, so a caller can still set
// fields on it, as the "Reset" builder does.
template <class T>
T* AddOn(const char* name) {
  return GameObject::Create(name)->AddComponent<T>();
}

// Builds the bar under one root object and adds SceneController last. Its references are set after
// AddComponent returns, so code that runs while the component is being added cannot rely on them.
void BuildSceneController() {
  namespace ui = engine::ui::factory;
  auto* root = GameObject::Create("SceneController");
  // Above every popup's dim (popups draw from 500 up), so the bar stays
  // visible while the consent popup asks.
  auto* canvas = ui::MakeCanvas("LoadCanvas", 610, 0.f, root)->gameObject();
  // Centres the bar on a layout 1080 wide: (1080 - 800) / 2 = 140. Track and fill both use it as
  // their offset from the left edge, so they stay aligned when kBarWidth changes.
  const float left = (1080.f - StartupScenes::kBarWidth) / 2.f;
  auto* plate = ui::MakeImage(canvas, "BarPlate", engine::art::kInterfaceAtlas, "panel_dark", {0.5f, 0.15f},
                              {0.f, -16.f}, {StartupScenes::kBarWidth + 100.f, 180.f});
  plate->type = engine::ui::Image::Type::Sliced;
  plate->color = engine::Color{1.f, 1.f, 1.f, 0.85f};
  // At order 610 the plate lies over the popups; if it took raycasts it could catch taps meant for
  // the consent popup below it.
  plate->raycastTarget = false;
  auto* track =
      ui::MakeImage(canvas, "BarBackground", engine::art::kInterfaceAtlas, "loading_track", {0.f, 0.15f},
                    {left, 0.f}, {StartupScenes::kBarWidth, StartupScenes::kBarHeight});
  track->type = engine::ui::Image::Type::Sliced;
  track->raycastTarget = false;
  // The fill begins with the anchor, offset and size of the track, which is a full bar.
  // SceneController shows progress by changing its width, so the track has to be a separate image.
  auto* bar = ui::MakeImage(canvas, "ProgressBar", engine::art::kInterfaceAtlas, "loading_fill", {0.f, 0.15f},
                            {left, 0.f}, {StartupScenes::kBarWidth, StartupScenes::kBarHeight});
  bar->type = engine::ui::Image::Type::Sliced;
  bar->raycastTarget = false;
  // Parented to the fill, so its anchor is measured on the fill's left edge at half height, not on
  // the screen.
  auto* star = ui::MakeImage(bar->gameObject(), "Star", engine::art::kInterfaceAtlas, "spark", {0.f, 0.5f},
                             {0.f, 0.f}, {72.f, 72.f});
  star->raycastTarget = false;
  auto* label = ui::MakeText(canvas, "LoadingLabel",
                             engine::Localization::Current().Translate("txt_loading", "Loading"), 44.f,
                             {0.5f, 0.15f}, {0.f, 70.f}, {600.f, 64.f}, engine::Color::White());
  label->alignment = engine::ui::TextAnchor::MiddleCenter;
  label->bold = true;
  auto* switcher = root->AddComponent<SceneController>();
  switcher->progressBar = bar->rectTransform();
  switcher->loadCanvas = canvas;
  switcher->star = star->gameObject();
}

// The "Loading" scene's curtain: two striped cloths that meet over the
// screen with the emblem on them.
void BuildCurtain() {
  namespace ui = engine::ui::factory;
  const char* atlas = engine::art::kInterfaceAtlas;
  auto* root = GameObject::Create("Loading");
  auto* curtain = ui::MakeCanvas("Curtain", 400, 0.f, root)->gameObject();
  auto* view = curtain->AddComponent<CurtainView>();
  // Two cloths of 560 make 1120, which is 40 more than the 1080 layout width, so they can meet
  // without a gap.
  for (auto [name, anchor] :
       {std::pair{"LeftCloth", engine::Vec2{0.f, 0.5f}}, {"RightCloth", engine::Vec2{1.f, 0.5f}}}) {
    auto* cloth = ui::MakeImage(curtain, name, atlas, "curtain", anchor, {}, {560.f, 1920.f});
    // Anchors at y 0 and 1 tie the height to the parent. The size delta below then means "parent
    // height plus 0", replacing the fixed 1920, while the width stays 560 because both x anchors
    // are equal.
    cloth->rectTransform()->SetAnchors({anchor.x, 0.f}, {anchor.x, 1.f});
    cloth->rectTransform()->SetSizeDelta({560.f, 0.f});
    (anchor.x == 0.f ? view->leftCloth : view->rightCloth) = cloth->rectTransform();
  }
  auto* centre = engine::ui::RectTransform::Create("Centre", curtain);
  centre->Stretch();
  // The group's alpha covers all of its children, so the pelmet, emblem and label start invisible
  // and can be shown together through one value.
  centre->gameObject()->AddComponent<engine::ui::CanvasGroup>()->alpha = 0.f;
  // The pelmet the cloths hang from, shown with the emblem once they meet.
  for (auto [name, height, colour] : {std::tuple{"Valance", 70.f, engine::Color{0.55f, 0.1f, 0.1f, 1.f}},
                                      {"ValanceTrim", 12.f, engine::Color{0.96f, 0.74f, 0.3f, 1.f}}}) {
    auto* band = ui::MakeFill(centre->gameObject(), name, colour);
    band->rectTransform()->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    band->rectTransform()->SetPivot({0.5f, 1.f});
    band->rectTransform()->SetSizeDelta({0.f, height});
    // The trim starts where the 70-high valance ends: the valance covers 0 to 70 below the top and
    // the trim 70 to 82. The std::string makes this a comparison of text; two char pointers would
    // be compared by address.
    band->rectTransform()->SetAnchoredPosition({0.f, name == std::string("Valance") ? 0.f : -70.f});
    band->raycastTarget = false;
  }
  ui::MakeImage(centre->gameObject(), "Emblem", atlas, "title_emblem", {0.5f, 0.5f}, {0.f, 60.f},
                {420.f, 420.f})
      ->raycastTarget = false;
  auto* label = ui::MakeText(centre->gameObject(), "Label", "Marigold Kitchen", 64.f, {0.5f, 0.5f},
                             {0.f, -210.f}, {900.f, 90.f}, engine::Color::White());
  label->alignment = engine::ui::TextAnchor::MiddleCenter;
  label->bold = true;
  view->centre = centre->gameObject();
  // The controller sits on the root, outside the curtain object it is given, so switching the
  // curtain off would not switch off the controller too. View and controller are linked in both
  // directions here.
  auto* controller = root->AddComponent<LoadingSceneController>();
  controller->loadingAnimation = curtain;
  view->controller = controller;
}

// Builds a plain screen with one button. The two game scenes name each other in switchTo, so the
// button leads back and forth between them. buttonName is both the object's name and its caption.
void BuildPlaceholder(const char* name, const char* label, const char* buttonName, const char* switchTo,
                      bool checksVersion) {
  namespace ui = engine::ui::factory;
  auto* root = ui::MakeCanvas(name)->gameObject();
  ui::MakeFill(root, "Background", engine::Color{0.96f, 0.87f, 0.62f, 1.f});
  ui::MakeText(root, "Label", label, 72.f, {0.5f, 0.5f}, {0.f, 200.f}, {900.f, 200.f});
  auto* button =
      ui::MakeButton(root, buttonName, buttonName, "btn_green", {0.5f, 0.5f}, {0.f, -200.f}, {420.f, 130.f});
  GameObject::Create("ResourceHelper", root)->AddComponent<ResourceHelper>();
  auto* screen = root->AddComponent<PlaceholderScreen>();
  screen->label = label;
  screen->switchTo = switchTo;
  screen->checksVersion = checksVersion;
  engine::Ref<PlaceholderScreen> self(screen);
  // The listener holds a Ref, not a raw pointer, so a click that arrives after the screen is
  // destroyed does nothing.
  button->onClick.AddListener([self] {
    if (auto* s = self.Get()) s->OnClickSwitch();
  });
}

}  // namespace

// The objects for UMPManager and SceneController are made before DataController, whose load ends
// in the consent step that uses both. Nothing here checks for services that already exist.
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
  // The planner and its package on one object; it plans the launch reminders
  // once per run and keeps itself for the restaurant's later plans.
  auto* notifications = GameObject::Create("PushNotificationController");
  notifications->AddComponent<LocalNotificationManager>();
  notifications->AddComponent<PushNotificationController>();
}

// The names are a contract with the callers that load by string, such as SplashController for
// "Splash" and AccountDataWipe for "Reset"; a rename has to be made on both sides.
void StartupScenes::Register() {
  using engine::SceneManager;
  SceneManager::RegisterBuiltIn(kFirstScene, [](engine::Scene&) {
    // Order 0 is enough here, as this builder makes no other canvas for the picture to cover.
    BuildTitleScreen("TitleScreen", 0);
    AddOn<SplashController>(kFirstScene);
  });
  // Over the game scene that loads behind it, under the bar and the consent popup.
  SceneManager::RegisterBuiltIn("Splash", [](engine::Scene&) {
    BuildTitleScreen("TitleScreen", 200);
    BuildServices();
    // The result is not tested, unlike in the game scenes: the title picture and services are
    // already built, so no placeholder is needed.
    GameSceneParts::BuildScene("Splash");
  });
  SceneManager::RegisterBuiltIn("Reset", [](engine::Scene&) {
    BuildTitleScreen("TitleScreen", 200);
    // The target is set after the component has been added, so AutoLoadScene cannot read it while
    // it is being added.
    auto* autoLoad = AddOn<AutoLoadScene>("AutoLoadScene");
    autoLoad->sceneName = kAfterReset;
  });
  SceneManager::RegisterAddressable("Loading", [](engine::Scene&) { BuildCurtain(); });
  SceneManager::RegisterAddressable("Decoration", [](engine::Scene&) {
    // BuildScene returning false means the real content was not built. This placeholder asks for
    // the version check; the one for "Merge" does not.
    if (!GameSceneParts::BuildScene("Decoration"))
      BuildPlaceholder("Decoration", "Restaurant", "Play", "Merge", true);
  });
  SceneManager::RegisterAddressable("Merge", [](engine::Scene&) {
    if (!GameSceneParts::BuildScene("Merge")) BuildPlaceholder("Merge", "Board", "Back", "Decoration", false);
  });
}

}  // namespace mk
