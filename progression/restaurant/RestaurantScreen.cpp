/*
 * Builds the restaurant's interface as full-screen states under one canvas and moves between them
 * through the state machine on it. Buttons call ChangeState, and the work of entering and leaving
 * a state sits in its OnEnable and OnDisable, which place the bottom row and tell the rest of the
 * game by message. The main state also listens for the end of loading and then runs the chain of
 * ads, tutorial, introductions and level-up.
 */
#include "progression/restaurant/RestaurantScreen.h"

#include "core/config/FirebaseServiceController.h"
#include "core/messaging/MessageManager.h"
#include "core/registry/ResourceHelper.h"
#include "core/startup/SceneController.h"
#include "core/store/DataController.h"
#include "monetization/AdsController.h"
#include "monetization/AppsFlyerController.h"
#include "platform/MainThreadJobQueue.h"
#include "platform/ObjectStateMachine.h"
#include "platform/Scene.h"
#include "platform/ui/UiFactory.h"
#include "progression/LevelUp.h"
#include "progression/daily/DailyMissionsController.h"
#include "progression/restaurant/DecorationSkinPanel.h"
#include "progression/restaurant/TaskPanelController.h"
#include "progression/tutorial/TutorialCatalogue.h"
#include "progression/tutorial/TutorialTemplate.h"
#include "ui/Palette.h"
#include "ui/hub/UIController.h"
#include "ui/popup/BasePanel.h"
#include "ui/popup/PopupView.h"
#include "ui/settings/SettingsPopups.h"
#include "ui/topbar/TopBarController.h"

namespace mk::restaurant {
namespace {

namespace ui = engine::ui::factory;

// Looked up by name on each call instead of being kept, so it gives null while the canvas does not
// exist and callers must allow for that.
engine::ObjectStateMachine* Machine() {
  auto* canvas = engine::GameObject::Find(RestaurantScreen::kCanvas);
  return canvas ? canvas->GetComponent<engine::ObjectStateMachine>() : nullptr;
}

// Without an ads controller this counts as no banner.
bool BannerShown() {
  auto* ads = AdsController::Instance();
  return ads && ads->IsBannerShowwed();
}

engine::GameObject* StateObject(engine::GameObject* canvas, const char* name) {
  auto* rt = engine::ui::RectTransform::Create(name, canvas);
  rt->Stretch();
  return rt->gameObject();
}

// A row anchored at the bottom of the screen, moved up while a banner shows.
engine::GameObject* BottomRow(engine::GameObject* state, const char* name) {
  // Full width with its pivot on the bottom edge, so the anchored y is the gap below the row.
  auto* row = engine::ui::RectTransform::Create(name, state);
  row->SetAnchors({0.f, 0.f}, {1.f, 0.f});
  row->SetPivot({0.5f, 0.f});
  row->SetSizeDelta({0.f, 200.f});
  row->SetAnchoredPosition({0.f, 50.f});
  return row->gameObject();
}

}  // namespace

// Entries whose object is gone or has no rectangle are skipped. With `keepX` false, x is set to 0
// rather than kept.
void PlaceRegions(const std::vector<engine::Ref<engine::GameObject>>& regions, bool banner, float withBanner,
                  float without, bool keepX) {
  for (const auto& region : regions) {
    auto* rt = region ? region->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rt) continue;
    const float x = keepX ? rt->anchoredPosition().x : 0.f;
    rt->SetAnchoredPosition({x, banner ? withBanner : without});
  }
}

// An empty name means there is no machine.
std::string RestaurantScreen::CurrentStateName() {
  auto* machine = Machine();
  return machine ? machine->currentStateName() : std::string();
}

// False both when the canvas is absent and when the machine does not make the change.
bool RestaurantScreen::ChangeState(const char* name) {
  auto* machine = Machine();
  return machine && machine->ChangeState(name);
}

void RestaurantScreen::OpenSkinChooser(int furnitureId, bool shouldBackDecoration) {
  // A refused change is acceptable if the chooser is already the current state; the panel is then
  // filled again for the new piece.
  if (!ChangeState(kSkinState) && CurrentStateName() != kSkinState) return;
  // Machine() cannot be null here: either branch of the check above needed it to exist.
  if (auto* panel = Machine()->CurrentStateComponent<DecorationSkinPanel>())
    panel->Init(furnitureId, shouldBackDecoration);
}

void RestaurantScreen::Build() {
  auto* canvas = ui::MakeCanvas(kCanvas, 150)->gameObject();
  auto* machine = canvas->AddComponent<engine::ObjectStateMachine>();
  // Names the state object created next; the two must use the same constant.
  machine->initialState = kMainState;

  auto* main = StateObject(canvas, kMainState);
  auto* mainRow = BottomRow(main, "BottomRegion");
  auto* decorate = ui::MakeButton(mainRow, "BtnDecoration", popup::Tr("txt_decorate", "Decorate"),
                                  "btn_yellow", {0.f, 0.5f}, {40.f, 10.f}, {280.f, 130.f});
  auto* menu = main->AddComponent<MainMenuState>();
  menu->decorationBtn = decorate->gameObject();
  // The state was entered as it was made, before it knew its button.
  decorate->gameObject()->SetActive(DataController::Instance()->IsDoneTask("0_2_1"));
  menu->bottomRegions.push_back(mainRow);
  // Binding through the component lets the click reach its method without a global lookup.
  popup::Bind<MainMenuState>(decorate, menu, [](MainMenuState& m) { m.OnClickDecorationBtn(); });
  auto* tasks = ui::MakeButton(mainRow, "BtnTask", popup::Tr("txt_tasks", "Tasks"), "btn_blue", {0.f, 0.5f},
                               {340.f, 10.f}, {240.f, 130.f});
  popup::Bind<MainMenuState>(tasks, menu, [](MainMenuState& m) { m.OnClickTaskBtn(); });

  auto* deco = StateObject(canvas, kDecorationState);
  auto* hint = ui::MakeText(deco, "Hint", popup::Tr("txt_decorate_hint", "Tap a brush to restyle a piece"),
                            44.f, {0.5f, 1.f}, {0.f, -260.f}, {900.f, 80.f}, palette::kInk);
  hint->alignment = engine::ui::TextAnchor::MiddleCenter;
  hint->bold = true;
  hint->raycastTarget = false;
  auto* decoRow = BottomRow(deco, "BottomRegion");
  // Replaces the 50 set by BottomRow with 165, the height MenuDecorationState uses without a
  // banner.
  decoRow->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({0.f, 165.f});
  auto* back = ui::MakeButton(decoRow, "BtnMenu", popup::Tr("txt_done", "Done"), "btn_green", {0.5f, 0.5f},
                              {0.f, 0.f}, {300.f, 130.f});
  auto* decoState = deco->AddComponent<MenuDecorationState>();
  decoState->bottomRegions.push_back(decoRow);
  popup::Bind<MenuDecorationState>(back, decoState, [](MenuDecorationState& m) { m.OnClickMenuBtn(); });

  DecorationSkinPanel::Build(StateObject(canvas, kSkinState));
  // The main state stays on as the first one; the other two wait inactive until the machine enters
  // them.
  deco->SetActive(false);
  canvas->FindChild(kSkinState)->SetActive(false);
}

// --- MainMenuState ------------------------------------------------------------

MainMenuState* MainMenuState::Current() { return engine::SceneManager::FindObjectOfType<MainMenuState>(); }

// Subscribes here and unsubscribes in OnDestroy, not on enable and disable, so banner and loading
// messages still arrive while another state is showing.
void MainMenuState::Awake() {
  if (auto* registry = ResourceHelper::Instance()) registry->mainMenuState = gameObject();
  if (auto* bus = MessageManager::Instance()) {
    for (auto type : {WexelMessageType::OnLoadingCompleted, WexelMessageType::OnChangeFurnitureSkin,
                      WexelMessageType::OnBannerStateChange})
      bus->AddSubcriber(type, this);
  }
}

void MainMenuState::Start() {
  // The hub's play button goes through the restaurant's rule (a due milestone first).
  if (auto* play = engine::GameObject::Find("UIController/AniBotRight/Content/BtnPlay")) {
    if (auto* button = play->GetComponent<engine::ui::Button>()) {
      // Without this the button would run its earlier listeners as well as the restaurant's rule.
      button->onClick.RemoveAllListeners();
      // The button belongs to the hub and may outlive this state, so the listener checks the
      // reference before using it.
      engine::Ref<MainMenuState> self(this);
      button->onClick.AddListener([self] {
        if (self) self->OnClickStartBtn();
      });
    }
  }
}

// The list of types must match the one in Awake, or a subscription would be left pointing at a
// destroyed object.
void MainMenuState::OnDestroy() {
  if (auto* bus = MessageManager::Instance()) {
    for (auto type : {WexelMessageType::OnLoadingCompleted, WexelMessageType::OnChangeFurnitureSkin,
                      WexelMessageType::OnBannerStateChange})
      bus->RemoveSubcriber(type, this);
  }
  // Ends the banner that LoadingSequence turned on.
  if (auto* ads = AdsController::Instance()) ads->HideBannerAds();
}

// Runs on each return to the main state, so the decorate button appears once task "0_2_1" is done.
// OnDisable undoes the hub and task pop-up calls in reverse order.
void MainMenuState::OnEnable() {
  if (decorationBtn) decorationBtn->SetActive(DataController::Instance()->IsDoneTask("0_2_1"));
  OnBannerAdsStateChange(BannerShown());
  if (auto* hub = UIController::Current()) hub->ShowAllMainMenuUI(false);
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::ShowTaskPopUp));
}

void MainMenuState::OnDisable() {
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::HideTaskPopUp));
  if (auto* hub = UIController::Current()) hub->HideAllMainMenuUI(true);
}

// The row rises by 110 pixels while a banner shows, and x is reset to 0.
void MainMenuState::OnBannerAdsStateChange(bool bannerState) {
  PlaceRegions(bottomRegions, bannerState, 160.f, 50.f, false);
}

void MainMenuState::Handle(const Message& message) {
  if (message.type == WexelMessageType::OnLoadingCompleted) {
    LoadingSequence();
  } else if (message.type == WexelMessageType::OnBannerStateChange) {
    // A message without a value counts as a hidden banner.
    const bool* shown = message.Get<bool>(0);
    OnBannerAdsStateChange(shown && *shown);
  }
}

// Runs in two parts: ads, tutorial, introductions and the level check at once, the rest as a
// queued job. The outcome is kept in `lastStop`.
void MainMenuState::LoadingSequence() {
  auto* data = DataController::Instance();
  if (auto* ads = AdsController::Instance()) {
    ads->activeBanner = true;
    ads->ShowBannerAds();
  }
  // The new-version prompt is offered by the hub on every arrival.
  if (!data->IsDoneTutorial("10000000") && TutorialCatalogue::Has("10000000")) {
    FirebaseServiceController::Instance()->LogEvent("tutorial_begin");
    TutorialCatalogue::Create("10000000");
    data->AddDoneTutorial("10000000");
    FirebaseServiceController::Instance()->LogUserGuideByStep("1_game_start");
  }
  // The introductions in order; the first that shows ends the sequence
  // (unless the level rose), so no other popup lands on top of it.
  const bool introduced = services.spin() || services.mergeEvent() || services.dailyMission() ||
                          services.pass2() || services.pass() || services.dailyReward();
  // Called whether or not an introduction showed, because a risen level lets the sequence go on
  // even after one.
  const bool leveledUp = LevelUp::CheckFinishAllTask();
  engine::Ref<MainMenuState> self(this);
  // The state can be destroyed before the job runs, hence the check on `self`. The two results are
  // captured by value, since the locals are gone by then.
  engine::MainThreadJobQueue::Instance().Enqueue([self, leveledUp, introduced] {
    if (!self) return;
    if (introduced && !leveledUp) {
      self->lastStop = LoadingStop::Introduction;
      return;
    }
    auto* data = DataController::Instance();
    // Passed as a local and written back below, so a change made during the call reaches the
    // controller. Without a controller it is false.
    bool showStarter = AdsController::Instance() && AdsController::Instance()->ShowStarter;
    self->lastStop = ContinueAfterLevelUp(self->services, leveledUp, data->FirstCheckOpen, showStarter);
    if (AdsController::Instance()) AdsController::Instance()->ShowStarter = showStarter;
  });
}

// A claimable milestone always stops the scene change, even if there is no top bar to open it.
void MainMenuState::OnClickStartBtn() {
  if (LevelUp::MilestoneClaimable()) {
    if (auto* top = TopBarController::Current()) top->OnClickLevelBtn();
    return;
  }
  if (auto* switcher = SceneController::Existing()) switcher->LoadScene("Merge", true, true);
}

void MainMenuState::OnClickTaskBtn() { TaskPanelController::Spawn(); }

void MainMenuState::OnClickDecorationBtn() {
  auto* ads = AdsController::Instance();
  if (!ads) {
    RestaurantScreen::ChangeState(RestaurantScreen::kDecorationState);
    return;
  }
  // Counts every click made with a controller present, whether or not an ad follows.
  ads->currentDecorCount += 1;
  if (ads->IsInterstitialReady()) {
    AppsFlyerController::LogInterShow();
    // With an ad ready, decoration mode opens from the callback, not from this method; the return
    // below keeps the state from also changing under the ad.
    ads->ShowInterstitial(
        [] {
          AppsFlyerController::LogInterDisplayed();
          RestaurantScreen::ChangeState(RestaurantScreen::kDecorationState);
        },
        "ClickDecorationBtn");
    return;
  }
  RestaurantScreen::ChangeState(RestaurantScreen::kDecorationState);
}

// Shows the story once: the mark is set before it is created, so later calls return early.
void MainMenuState::CheckShowStory_OpenRes2() {
  auto* data = DataController::Instance();
  if (data->IsDoneTutorial("Story_OpenRes2")) return;
  data->AddDoneTutorial("Story_OpenRes2");
  TutorialCatalogue::Create("Story_OpenRes2");
}

void MainMenuState::ShowRateUsPrefab() { RateUsController::Spawn(true); }

// --- MenuDecorationState ---------------------------------------------------------

void MenuDecorationState::OnEnable() {
  // Asks for the banner state directly, because this state is subscribed only while enabled and
  // may have missed changes.
  OnBannerAdsStateChange(BannerShown());
  if (auto* bus = MessageManager::Instance()) {
    bus->AddSubcriber(WexelMessageType::OnBannerStateChange, this);
    bus->SendMessage(Message(WexelMessageType::OnDecorationStateEnable));
  }
}

// Mirrors OnEnable, so the number of subscriptions does not grow with each visit.
void MenuDecorationState::OnDisable() {
  if (auto* bus = MessageManager::Instance()) {
    bus->RemoveSubcriber(WexelMessageType::OnBannerStateChange, this);
    bus->SendMessage(Message(WexelMessageType::OnDecorationStateDisable));
  }
}

void MenuDecorationState::Handle(const Message& message) {
  if (message.type != WexelMessageType::OnBannerStateChange) return;
  const bool* shown = message.Get<bool>(0);
  OnBannerAdsStateChange(shown && *shown);
}

// Sits higher than the main state's row, and keeps each region's own x.
void MenuDecorationState::OnBannerAdsStateChange(bool bannerState) {
  PlaceRegions(bottomRegions, bannerState, 265.f, 165.f, true);
}

// Checked every frame; leaving goes through the button's own method, so both ways also refresh the
// mission notification.
void MenuDecorationState::Update() {
  if (!BasePanel::BackReachesScreen()) return;
  if (engine::SceneManager::FindObjectOfType<TutorialTemplate>()) return;  // a guide's step waits for its tap
  OnClickMenuBtn();
}

void MenuDecorationState::OnClickMenuBtn() {
  RestaurantScreen::ChangeState(RestaurantScreen::kMainState);
  DailyMissionsController::Instance()->CheckNotification();
}

}  // namespace mk::restaurant
