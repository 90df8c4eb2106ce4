/*
 * Shows the level popup and keeps the small level badge that opens it up to date. Spawn builds the
 * controls for all states at once, and Start then reads the saved level, the finished orders and
 * the milestone to decide which of them are visible. A claim pays on the spot, while a level-up
 * only records the reward factor and heads for the restaurant, where the level itself rises. Both
 * kinds of press are guarded by one-shot flags, can pass through an ad, and end in OnHide.
 * Callbacks hold a Ref to the panel because it can be gone by the time they run.
 */
#include "progression/PanelLevelController.h"

#include <algorithm>

#include "core/config/FirebaseServiceController.h"
#include "core/messaging/MessageManager.h"
#include "core/segment/AdPlacements.h"
#include "core/services/AdsService.h"
#include "core/startup/SceneController.h"
#include "core/store/DataController.h"
#include "monetization/AdsController.h"
#include "monetization/AppsFlyerController.h"
#include "platform/Application.h"
#include "platform/Localization.h"
#include "platform/Tween.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Layout.h"
#include "platform/ui/UiFactory.h"
#include "progression/DecorationDataController.h"
#include "progression/LevelUp.h"
#include "progression/OrderFinisher.h"
#include "ui/popup/PopupView.h"

namespace mk {

namespace {

namespace ui = engine::ui::factory;
using engine::GameObject;
using engine::Vec2;

constexpr float kBarWidth = 700.f;
const engine::Color kWhite = engine::Color::White();

std::string Translated(const std::string& key, const std::string& fallback) {
  return engine::Localization::Current().Translate(key, fallback);
}

// Replaces just the first "{0}", so "Level {0}" with 7 becomes "Level 7". A translation without
// the mark comes back unchanged and shows no number.
std::string WithNumber(std::string text, int number) {
  if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(number));
  return text;
}

// The listener keeps a Ref instead of a raw pointer, so a click that arrives after the panel is
// gone does nothing. The button is returned so that the call can wrap its creation.
engine::ui::Button* Bind(engine::ui::Button* button, engine::Ref<PanelLevelController> self,
                         void (PanelLevelController::*action)()) {
  button->onClick.AddListener([self, action] {
    if (auto* p = self.Get()) (p->*action)();
  });
  return button;
}

engine::ui::Text* MakeLabel(GameObject* parent, std::string name, std::string text, float size, Vec2 anchor,
                            Vec2 at, Vec2 dims, engine::Color color = engine::Color::Black()) {
  auto* label = ui::MakeText(parent, std::move(name), std::move(text), size, anchor, at, dims, color);
  label->alignment = engine::ui::TextAnchor::MiddleCenter;
  return label;
}

engine::ui::Image* Sliced(engine::ui::Image* image) {
  image->type = engine::ui::Image::Type::Sliced;
  return image;
}

// "Coin" is the one key whose sprite doesn't carry its own name; another key such as "Exp" gives
// "icon_Exp".
std::string RewardIcon(const std::string& key) { return key == "Coin" ? "icon_gold" : "icon_" + key; }

// The badge is looked up by path each time, so no pointer can go stale between scenes. The path
// matches only if BuildLevelBadge gets a parent named TaskCanvas and keeps the name LevelBadge.
engine::GameObject* FindBadge() { return GameObject::Find("TaskCanvas/LevelBadge"); }

}  // namespace

// Status 1 shows the tick, 2 the current frame and 3 the lock. Another value hides all three,
// leaving the bare level number.
void MileStoneItemController::SetUpData(int status) {
  GoTick->SetActive(status == 1);
  GoCurrent->SetActive(status == 2);
  GoLock->SetActive(status == 3);
}

void PanelLevelController::BuildLevelBadge(GameObject* parent) {
  auto* badge =
      ui::MakeButton(parent, "LevelBadge", "", "btn_blue", {0.f, 1.f}, {20.f, -530.f}, {300.f, 96.f});
  auto* go = badge->gameObject();
  // The button's own label is switched off because TxtLevel, placed above the bar, carries the
  // text.
  if (auto* label = go->FindChild("Label")) label->SetActive(false);
  // The 1 is only a starting text, which RefreshLevelBadge replaces when game data is loaded.
  MakeLabel(go, "TxtLevel", WithNumber(popup::Tr("txt_player_level", "Level {0}"), 1), 36.f, {0.5f, 1.f},
            {0.f, -6.f}, {280.f, 44.f}, kWhite)
      ->bold = true;
  Sliced(ui::MakeImage(go, "Bg", engine::art::kInterfaceAtlas, "bar_bg", {0.f, 0.f}, {20.f, 12.f},
                       {260.f, 30.f}));
  Sliced(ui::MakeImage(go, "Fill", engine::art::kInterfaceAtlas, "bar_fill", {0.f, 0.f}, {20.f, 12.f},
                       {260.f, 30.f}));
  badge->onClick.AddListener([] { Spawn(); });
  // This has to come after the children are made, since the refresh finds TxtLevel and Fill by
  // name.
  RefreshLevelBadge();
}

// Can be called from any scene: without a badge or loaded game data it leaves everything as it is.
void PanelLevelController::RefreshLevelBadge() {
  auto* badge = FindBadge();
  auto* data = DataController::Existing();
  if (!badge || !data || !data->gameData) return;
  badge->FindChild("TxtLevel")->GetComponent<engine::ui::Text>()->text =
      WithNumber(Translated("txt_player_level", "Level {0}"), data->Level());
  const float p = std::clamp(data->GetTaskLevelProgress(), 0.f, 1.f);
  auto* fill = badge->FindChild("Fill");
  // The full bar is 260 wide, so a progress of 0.5 gives 130. The width never drops below 1, and
  // at zero progress the fill is hidden so that this sliver doesn't show.
  fill->GetComponent<engine::ui::Image>()->rectTransform()->SetSizeDelta({std::max(260.f * p, 1.f), 30.f});
  fill->SetActive(p > 0.f);
}

PanelLevelController* PanelLevelController::Spawn() {
  // A panel that OnHide has shut still waits half a second for its destruction. The closing_ test
  // passes over it, so a quick reopen builds a fresh panel instead of returning the dying one.
  if (auto* open = engine::SceneManager::FindObjectOfType<PanelLevelController>(); open && !open->closing_) {
    return open;
  }
  auto* root = ui::MakeCanvas(kObjectName, 260)->gameObject();
  ui::MakeFill(root, "Dim", engine::Color{0.f, 0.f, 0.f, 0.6f});
  auto* panel = root->AddComponent<PanelLevelController>();
  // The widgets must exist before Start runs, because Start writes through their pointers without
  // checking them.
  panel->BuildPanel();
  panel->OnShow(PanelType::none);
  // Marks a popup as open in the shared data; the flag stays raised until the panel's OnHide.
  if (auto* data = DataController::Existing()) data->showPopup = true;
  return panel;
}

// GoLevel, GoLevelUp, GOLevelUpNoAds, GoTopReached and GoMileStone all sit at the same height,
// -165, and overlap. Start must therefore leave exactly one of them active.
void PanelLevelController::BuildPanel() {
  auto* root = gameObject();
  auto* box = Sliced(ui::MakeImage(root, "Panel", engine::art::kInterfaceAtlas, "panel", {0.5f, 0.5f},
                                   {0.f, 0.f}, {920.f, 1300.f}))
                  ->gameObject();
  engine::Ref<PanelLevelController> self(this);
  Bind(popup::CloseButton(box), self, &PanelLevelController::OnHide);
  txtLevelTitle = MakeLabel(box, "txtLevelTitle", "", 60.f, {0.5f, 0.5f}, {0.f, 560.f}, {800.f, 90.f});
  txtLevelTitle->bold = true;
  txtMilestoneTitle =
      MakeLabel(box, "txtMilestoneTitle", "", 52.f, {0.5f, 0.5f}, {0.f, 480.f}, {800.f, 70.f});
  imgLevelIcon = ui::MakeImage(box, "imgLevelIcon", engine::art::kDecorationAtlas, "furniture_100",
                               {0.5f, 0.5f}, {0.f, 330.f}, {220.f, 220.f});
  txtLevelName = MakeLabel(box, "txtLevelName", "", 44.f, {0.5f, 0.5f}, {0.f, 190.f}, {800.f, 60.f});
  Sliced(ui::MakeImage(box, "ProgressBg", engine::art::kInterfaceAtlas, "bar_bg", {0.5f, 0.5f}, {0.f, 110.f},
                       {kBarWidth, 56.f}));
  imgProgressBar = Sliced(ui::MakeImage(box, "imgProgressBar", engine::art::kInterfaceAtlas, "bar_fill",
                                        {0.5f, 0.5f}, {0.f, 110.f}, {kBarWidth, 56.f}));
  // With the pivot on the left edge, a change of width moves only the right end. The position
  // shifts by half the bar, to -350, so the fill still starts where its centred background does.
  imgProgressBar->rectTransform()->SetPivot({0.f, 0.5f});
  imgProgressBar->rectTransform()->SetAnchoredPosition({-kBarWidth / 2.f, 110.f});
  progressWidth_ = kBarWidth;
  txtEXP = MakeLabel(box, "txtEXP", "", 38.f, {0.5f, 0.5f}, {0.f, 110.f}, {kBarWidth, 56.f}, kWhite);
  txtLevel = MakeLabel(box, "txtLevel", "", 50.f, {0.5f, 0.5f}, {-395.f, 110.f}, {80.f, 70.f});
  MakeLabel(box, "TxtRewards", "Rewards", 38.f, {0.5f, 0.5f}, {0.f, 40.f}, {800.f, 50.f});
  Contain = engine::ui::RectTransform::Create("Contain", box)->gameObject();
  Contain->GetComponent<engine::ui::RectTransform>()->Place({0.5f, 0.5f}, {0.f, -40.f}, {800.f, 100.f});
  auto* rewards = Contain->AddComponent<engine::ui::HorizontalLayoutGroup>();
  rewards->spacing = 16.f;
  rewards->childAlignment = engine::ui::TextAnchor::MiddleCenter;

  auto group = [&](const char* name, float y) {
    auto* rect = engine::ui::RectTransform::Create(name, box);
    rect->Place({0.5f, 0.5f}, {0.f, y}, {880.f, 130.f});
    return rect->gameObject();
  };
  GoLevel = group("GoLevel", -165.f);
  MakeLabel(GoLevel, "Text", popup::Tr("txt_level_finish_orders", "Finish every order to level up"), 40.f,
            {0.5f, 0.5f}, {0.f, 0.f}, {860.f, 120.f});
  GoLevelUp = group("GoLevelUp", -165.f);
  // Only this button's object is kept in BtnLevelUp. The button of the same name in GOLevelUpNoAds
  // runs the same handler but is reached through its group alone.
  BtnLevelUp = Bind(ui::MakeButton(GoLevelUp, "BtnLevelUp", popup::Tr("txt_level_up", "Level up"),
                                   "btn_green", {0.5f, 0.5f}, {-210.f, 0.f}, {380.f, 120.f}),
                    self, &PanelLevelController::OnBtnLevelUpClick)
                   ->gameObject();
  Bind(ui::MakeButton(GoLevelUp, "BtnLevelUpx2", popup::Tr("txt_x2_video", "x2 (video)"), "btn_yellow",
                      {0.5f, 0.5f}, {210.f, 0.f}, {380.f, 120.f}),
       self, &PanelLevelController::OnBtnLevelUpx2Click);
  GOLevelUpNoAds = group("GOLevelUpNoAds", -165.f);
  Bind(ui::MakeButton(GOLevelUpNoAds, "BtnLevelUp", popup::Tr("txt_level_up", "Level up"), "btn_green",
                      {0.5f, 0.5f}, {0.f, 0.f}, {420.f, 120.f}),
       self, &PanelLevelController::OnBtnLevelUpClick);
  GoTopReached = group("GoTopReached", -165.f);
  MakeLabel(GoTopReached, "Text",
            popup::Tr("txt_top_level", "Top level reached! New levels are coming soon."), 42.f, {0.5f, 0.5f},
            {0.f, 0.f}, {860.f, 120.f})
      ->bold = true;
  // This stands outside the overlapping groups, lower at -295, so it can be seen together with
  // GoLevel while orders are still open.
  auto* gray = ui::MakeButton(box, "GrayBtnLeveUp", popup::Tr("txt_level_up", "Level up"), "btn_gray",
                              {0.5f, 0.5f}, {0.f, -295.f}, {380.f, 100.f});
  gray->interactable = false;
  GrayBtnLeveUp = gray->gameObject();

  GoMileStone = group("GoMileStone", -165.f);
  Bind(ui::MakeButton(GoMileStone, "BtnClaimMilestoneX2", popup::Tr("txt_x2_video", "x2 (video)"),
                      "btn_yellow", {0.5f, 0.5f}, {0.f, 0.f}, {380.f, 110.f}),
       self, &PanelLevelController::OnBtnClaimMilestoneX2Click);

  GoMilestoneReward = group("GoMilestoneReward", -500.f);
  GoMilestoneReward->GetComponent<engine::ui::RectTransform>()->SetSizeDelta({880.f, 300.f});
  txtDay = MakeLabel(GoMilestoneReward, "txtDay", "", 40.f, {0.5f, 1.f}, {0.f, 0.f}, {860.f, 56.f});
  mlContain = engine::ui::RectTransform::Create("mlContain", GoMilestoneReward)->gameObject();
  mlContain->GetComponent<engine::ui::RectTransform>()->Place({0.5f, 0.5f}, {0.f, 10.f}, {860.f, 96.f});
  auto* steps = mlContain->AddComponent<engine::ui::HorizontalLayoutGroup>();
  steps->spacing = 14.f;
  steps->childAlignment = engine::ui::TextAnchor::MiddleCenter;
  BtnMilestonReward =
      Bind(ui::MakeButton(GoMilestoneReward, "BtnMilestonReward", popup::Tr("txt_claim", "Claim"),
                          "btn_green", {0.5f, 0.f}, {0.f, 10.f}, {340.f, 100.f}),
           self, &PanelLevelController::OnBtnClaimMilestoneClick)
          ->gameObject();
  // Shares its place with the green claim button; Start shows one or the other.
  auto* grayClaim =
      ui::MakeButton(GoMilestoneReward, "GrayBtnMilestonReward", popup::Tr("txt_claim", "Claim"), "btn_gray",
                     {0.5f, 0.f}, {0.f, 10.f}, {340.f, 100.f});
  grayClaim->interactable = false;
  GrayBtnMilestonReward = grayClaim->gameObject();
}

// The cell's own position is left at zero because the layout group on Contain lines the cells up.
// The count is text and is shown as it stands, so "50" reads "x50".
void PanelLevelController::AddReward(const std::string& key, const std::string& count) {
  auto* cell = ui::MakeImage(Contain, "Reward_" + key, engine::art::kInterfaceAtlas, "cell", {0.5f, 0.5f},
                             {0.f, 0.f}, {96.f, 96.f})
                   ->gameObject();
  ui::MakeImage(cell, "Icon", engine::art::kItemAtlas, RewardIcon(key), {0.5f, 0.5f}, {0.f, 4.f},
                {80.f, 80.f});
  MakeLabel(cell, "Count", "x" + count, 30.f, {1.f, 0.f}, {-4.f, 2.f}, {70.f, 36.f})->bold = true;
}

void PanelLevelController::Start() {
  // The bus is given this panel itself as the subscriber, so OnDestroy has to take it off again.
  if (auto* bus = MessageManager::Instance()) bus->AddSubcriber(WexelMessageType::OnBannerStateChange, this);
  // Covers a banner that was already up before the panel subscribed. The milestone block then sits
  // 30 units higher, and Handle applies the same two heights to later changes.
  GoMilestoneReward->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition(
      {0.f, AdsController::Instance()->IsBannerShowwed() ? -470.f : -500.f});

  auto* data = DataController::Instance();
  const int level = data->Level();
  const auto* pld = data->GetPlayerLevelData(level);
  const auto* ms = data->GetCurrentMilestonesData();
  bool claimable = false;
  GoMilestoneReward->SetActive(ms != nullptr);
  if (ms) {
    txtDay->text = WithNumber(Translated("txt_milestone_title", "Day {0} milestone"), data->gameData->Day);
    // Statuses and LevelRequire are read with the same index, so there may be no more statuses
    // than required levels.
    const auto statuses = LevelUp::MilestoneStatuses(*ms, level);
    for (std::size_t i = 0; i < statuses.size(); ++i) {
      auto* marker = ui::MakeImage(mlContain, "Milestone" + std::to_string(i), engine::art::kInterfaceAtlas,
                                   "cell", {0.5f, 0.5f}, {0.f, 0.f}, {90.f, 90.f})
                         ->gameObject();
      MakeLabel(marker, "TxtLevel", std::to_string(ms->LevelRequire[i]), 34.f, {0.5f, 0.5f}, {0.f, 0.f},
                {90.f, 90.f})
          ->bold = true;
      auto* item = marker->AddComponent<MileStoneItemController>();
      item->GoTick = ui::MakeImage(marker, "GoTick", engine::art::kInterfaceAtlas, "checkmark", {1.f, 0.f},
                                   {-2.f, 2.f}, {40.f, 40.f})
                         ->gameObject();
      item->GoCurrent = ui::MakeImage(marker, "GoCurrent", engine::art::kInterfaceAtlas, "frame_select",
                                      {0.5f, 0.5f}, {0.f, 0.f}, {100.f, 100.f})
                            ->gameObject();
      // Made after the number and the other marks, so its translucent grey lies over them and dims
      // a locked step.
      auto* lock = ui::MakeImage(marker, "GoLock", engine::art::kInterfaceAtlas, "cell_alt", {0.5f, 0.5f},
                                 {0.f, 0.f}, {90.f, 90.f});
      lock->color = engine::Color{0.4f, 0.4f, 0.4f, 0.6f};
      item->GoLock = lock->gameObject();
      item->SetUpData(statuses[i]);
    }
    // Asked only when a milestone exists; without one, claimable stays false.
    claimable = LevelUp::MilestoneClaimable();
  }
  BtnMilestonReward->SetActive(claimable);
  GrayBtnMilestonReward->SetActive(!claimable);
  GoLevel->SetActive(false);
  GoLevelUp->SetActive(false);
  GOLevelUpNoAds->SetActive(false);
  GoTopReached->SetActive(false);
  GoMileStone->SetActive(claimable);

  // A claimable milestone takes over the whole popup. The early return skips the level part, so
  // its rewards aren't mixed into Contain and no level-up button appears until the milestone has
  // been claimed.
  if (claimable) {
    txtMilestoneTitle->gameObject()->SetActive(true);
    txtMilestoneTitle->text = txtDay->text;
    txtLevelTitle->text = "";
    txtLevelName->text = Translated("name_day_" + std::to_string(data->gameData->Day), "");
    for (const auto& r : ms->Rewards) AddReward(r.Key, r.Value);
    GrayBtnLeveUp->SetActive(false);
    imgLevelIcon->SetSprite(engine::art::kItemAtlas, "icon_Exp");
    txtEXP->text = "";
    txtLevel->text = "";
    return;
  }
  txtMilestoneTitle->gameObject()->SetActive(false);
  txtLevelTitle->text = WithNumber(Translated("txt_player_level", "Level {0}"), level);
  txtLevelName->text = Translated("name_level_" + std::to_string(level), "");
  // With 3 of 4 orders done, p is 0.75, the bar is 525 wide and the text reads "3/4". With no
  // orders p is 1 and the text reads "0/0".
  std::size_t done = 0, count = 0;
  if (pld) {
    count = pld->TaskRequire.size();
    for (const auto& id : pld->TaskRequire) done += data->IsDoneTask(id) ? 1 : 0;
  }
  // A level without orders, or past the table, reads as complete.
  const float p = count == 0 ? 1.f : static_cast<float>(done) / static_cast<float>(count);
  // The exact comparison works because a number divided by itself gives exactly 1.
  const bool complete = p == 1.f;
  const bool top = data->IsMaxLevel();
  GoLevel->SetActive(!complete);
  // The top level is tested first, since a finished top level has nothing to rise to. Below it,
  // levels 1 to 4 get the single plain button and levels from 5 on also get the video button.
  if (complete && top) {
    GoTopReached->SetActive(true);
  } else if (complete) {
    GoLevelUp->SetActive(level > 4);
    GOLevelUpNoAds->SetActive(level < 5);
  }
  imgProgressBar->rectTransform()->SetSizeDelta({std::max(progressWidth_ * p, 1.f), 56.f});
  imgProgressBar->gameObject()->SetActive(p > 0.f);
  txtLevel->text = std::to_string(level);
  txtEXP->text = std::to_string(done) + "/" + std::to_string(count);
  txtLevel->gameObject()->transform().SetLocalScale({1.f, 1.f});
  if (complete && !top) {
    // The pulse repeats without end. Tying it to this panel lets OnDestroy stop it before it can
    // touch a destroyed transform.
    engine::Tween::Scale(txtLevel->gameObject()->transform(), 1.1f, 0.25f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetTarget(this);
  }
  GrayBtnLeveUp->SetActive(!complete);
  if (pld) {
    for (const auto& r : pld->Rewards) AddReward(r.Key, r.Value);
    // When the text holds no furniture id, the icon keeps the furniture_100 sprite that BuildPanel
    // gave it.
    if (const auto furniture = FurnitureText::Parse(pld->FunitureID); furniture.furnitureId) {
      imgLevelIcon->SetSprite(engine::art::kDecorationAtlas,
                              "furniture_" + std::to_string(*furniture.furnitureId));
    }
  }
}

void PanelLevelController::OnDestroy() {
  BasePanel::OnDestroy();
  engine::Tween::KillTarget(this);
  if (auto* bus = MessageManager::Instance())
    bus->RemoveSubcriber(WexelMessageType::OnBannerStateChange, this);
}

void PanelLevelController::Handle(const Message& message) {
  if (message.type != WexelMessageType::OnBannerStateChange) return;
  // A message without the flag counts as a hidden banner.
  const auto* shown = message.Get<bool>(0);
  GoMilestoneReward->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition(
      {0.f, shown && *shown ? -470.f : -500.f});
}

// Several paths lead here, such as the close button, a claim and a level-up, so closing_ lets only
// the first one through. The object is hidden at once and destroyed half a second later.
void PanelLevelController::OnHide() {
  if (closing_) return;
  closing_ = true;
  BasePanel::OnHide();  // clears showPopup
  engine::Destroy(gameObject(), 0.5f);
  gameObject()->SetActive(false);
}

// The close button stays usable, so the player can still leave while an ad holds up the result.
void PanelLevelController::DisableChoices() {
  for (auto* button : gameObject()->GetComponentsInChildren<engine::ui::Button>()) {
    if (button->gameObject()->name() != "BtnClose") button->interactable = false;
  }
}

void PanelLevelController::OnBtnClaimMilestoneClick() {
  if (milestonePressed_) return;
  // Set before the claim, so a second press or a late video reward can't pay the milestone twice.
  milestonePressed_ = true;
  DisableChoices();
  LevelUp::ClaimMilestone(1);  // re-checks, pays and saves
  OnHide();
  RefreshLevelBadge();
}

// The flag is only read here and set when the reward arrives, so a video that brings no reward
// leaves both claim buttons usable. The callback checks it again because the plain claim may have
// been pressed in the meantime.
void PanelLevelController::OnBtnClaimMilestoneX2Click() {
  if (milestonePressed_) return;
  engine::Ref<PanelLevelController> self(this);
  AdsController::Instance()->ShowVideoReward(
      [self] {
        auto* p = self.Get();
        if (!p || p->milestonePressed_) return;
        p->milestonePressed_ = true;
        p->hasClaimReward = true;
        p->DisableChoices();
        LevelUp::ClaimMilestone(2);
        AdsController::Instance()->OnWatchAdsCompleted(AdPlacements::MilestoneX2);
        p->OnHide();
      },
      [self] {
        if (auto* p = self.Get()) p->hasClaimReward = false;
      },
      AdPlacements::MilestoneX2);
}

void PanelLevelController::OnBtnLevelUpClick() {
  if (levelUpPressed_ || !LevelUp::CanLevelUp()) return;
  levelUpPressed_ = true;
  DisableChoices();
  AdsController::Instance()->currentDoneLevelCount += 1;
  auto& ads = Service<AdsService>::Get();
  engine::Ref<PanelLevelController> self(this);
  // The levelUp closure is copied into the ad callback, so the flag is shared by pointer. Should
  // the callback run and ShowInterstitial still return false, the call at the end finds it set and
  // does nothing.
  auto go = std::make_shared<bool>(false);
  auto levelUp = [self, go] {
    if (*go) return;
    *go = true;
    if (auto* p = self.Get()) p->DoLevelUp();
  };
  if (ads.IsInterstitialReady()) {
    AppsFlyerController::LogInterShow();
    // True means the callback will carry on with the level-up. False falls through, so a failed ad
    // never holds the player back.
    if (ads.ShowInterstitial(
            [levelUp] {
              AppsFlyerController::LogInterDisplayed();
              levelUp();
            },
            "ClickLevelUp")) {
      return;
    }
  }
  levelUp();
}

void PanelLevelController::DoLevelUp() {
  auto* data = DataController::Instance();
  // Overwrites a 2 that an earlier doubled level-up may have left.
  data->x2Rewards = 1;
  // Read before leaving, while Level() still gives the level being finished. An empty step logs
  // nothing.
  if (const auto step = LevelUp::LevelClaimFunnelStep(data->Level()); !step.empty()) {
    FirebaseServiceController::Instance()->LogUserGuideByStep(step);
  }
  GoToRestaurant();
}

void PanelLevelController::GoToRestaurant() {
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::OnBackToMergeScene));
  OnHide();
  // The level rises once the restaurant has loaded.
  auto* switcher = SceneController::Existing();
  // When the restaurant is already on screen, or there is no scene controller, no load will come
  // to raise the level, so the check is run directly.
  if (switcher && switcher->currentScene != "Decoration") {
    switcher->LoadScene("Decoration", true, true);
  } else {
    LevelUp::CheckFinishAllTask();
  }
}

void PanelLevelController::OnBtnLevelUpx2Click() {
  if (levelUpPressed_ || !LevelUp::CanLevelUp()) return;
  engine::Ref<PanelLevelController> self(this);
  AdsController::Instance()->ShowVideoReward(
      [self] {
        auto* p = self.Get();
        if (!p || p->levelUpPressed_) return;
        p->levelUpPressed_ = true;
        p->hasClaimReward = true;
        p->DisableChoices();
        // Set before GoToRestaurant, which may raise the level within the call. DoLevelUp is
        // bypassed because it would put the factor back to 1.
        DataController::Instance()->x2Rewards = 2;
        AdsController::Instance()->OnWatchAdsCompleted(AdPlacements::LevelUpx2);
        p->GoToRestaurant();
      },
      [self] {
        if (auto* p = self.Get()) p->hasClaimReward = false;
      },
      AdPlacements::LevelUpx2);
}

}  // namespace mk
