/*
 * Builds the wheel's popup and carries a spin from the button press to the prize. OnSpin has
 * SpinWheel::Pay choose and save the segment before the wheel moves, so the animation merely shows
 * a settled result. OnSpinDone then opens the reward layer, and OnCloseRewardLayer takes the prize
 * once, or twice after a video. The flags isSpining and adShowing_ keep these steps from
 * overlapping. Callbacks that may run late hold a Ref and test it, since the panel can be gone by
 * then.
 */
#include "events/spin/SpinPanel.h"

#include <fmt/format.h>

#include <cmath>

#include "core/messaging/MessageManager.h"
#include "core/store/DataController.h"
#include "events/common/EventProgressStore.h"
#include "monetization/AdsController.h"
#include "platform/Tween.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/UiFactory.h"
#include "ui/Palette.h"
#include "ui/cell/DisplayItem.h"
#include "ui/popup/PopupView.h"
#include "ui/topbar/TopBarController.h"

namespace mk {

namespace {

namespace ui = engine::ui::factory;
using engine::Color;
using engine::GameObject;
using D = DataWrapperSpin;

engine::Ref<SpinPanel>& Live() {
  static engine::Ref<SpinPanel> panel;
  return panel;
}

constexpr float kPi = 3.14159265f;

// Eight segments give 45 degrees each. The lower limit of 1 avoids a division by zero when the
// table is empty.
float StepDegrees() { return 360.f / static_cast<float>(std::max(1, ItemEventSpinDataController::Count())); }

}  // namespace

SpinPanel* SpinPanel::Current() { return Live().Get(); }

SpinPanel* SpinPanel::Spawn() {
  // An open panel is reused, but one already closing is not: a new panel is built and takes its
  // place in Live().
  if (auto* open = Current(); open && !open->IsClosing()) return open;
  // Runs before ShowButtons, which reads the free spin and the price that a new day resets.
  EventSpinDataController::SetupDataWhenOpen();
  PopupView view =
      PopupView::Build(kObjectName, popup::Tr("txt_lucky_spin", "Lucky Spin"), {1000.f, 1560.f}, true);
  auto* panel = view.root->AddComponent<SpinPanel>();
  Live() = engine::Ref<SpinPanel>(panel);
  popup::Bind<SpinPanel>(view.close, panel, [](SpinPanel& p) { p.OnClickClose(); });
  GameObject* p = view.panel;

  auto* disc = ui::MakeImage(p, "Wheel", engine::art::kInterfaceAtlas, "spin_wheel", {0.5f, 0.5f},
                             {0.f, 160.f}, {760.f, 760.f});
  disc->raycastTarget = false;
  panel->wheel = disc->gameObject();
  for (int i = 0; i < ItemEventSpinDataController::Count(); ++i) {
    const auto rewards = ItemEventSpinDataController::GetItemEventSpinReward(i);
    const bool one = rewards.size() == 1;
    // Segment 0 sits at 90 degrees, the top, where the pointer is, and later ones follow
    // clockwise. With eight segments, segment 2 is at 0 degrees, on the right. Turning the wheel
    // by the step times the index therefore brings that segment to the top; this must stay in line
    // with the rotation in OnSpin.
    const float a = (90.f - StepDegrees() * static_cast<float>(i)) * kPi / 180.f;
    const engine::Vec2 at{265.f * std::cos(a), 265.f * std::sin(a)};
    // A segment of several rewards shows the wheel's own mark.
    auto* icon =
        one ? ui::MakeImage(disc->gameObject(), "Item_" + std::to_string(i), DisplayItem::kIconAtlas,
                            "icon_" + rewards[0].id, {0.5f, 0.5f}, at, {110.f, 110.f})
            : ui::MakeImage(disc->gameObject(), "Item_" + std::to_string(i), engine::art::kInterfaceAtlas,
                            "spin_wheel", {0.5f, 0.5f}, at, {110.f, 110.f});
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    const engine::Vec2 textAt{160.f * std::cos(a), 160.f * std::sin(a)};
    popup::Label(disc->gameObject(), "TxtReward_" + std::to_string(i),
                 one ? "x" + std::to_string(rewards[0].amount) : "x1", 34.f, textAt, {150.f, 44.f})
        ->bold = true;
  }
  auto* pointer = ui::MakeImage(p, "Pointer", engine::art::kInterfaceAtlas, "arrow", {0.5f, 0.5f},
                                {0.f, 560.f}, {110.f, 110.f});
  pointer->gameObject()->transform().SetLocalRotation(180.f);
  pointer->raycastTarget = false;

  auto* free = popup::Button(p, "BtnSpinFree", popup::Tr("txt_free_spin", "Free spin"), "btn_green",
                             {-250.f, -400.f}, {420.f, 140.f});
  popup::Bind<SpinPanel>(free, panel, [](SpinPanel& s) { s.OnSpinFree(); });
  panel->btnSpinFree = free;
  // Shares its place with the free spin's button; ShowButtons leaves one of the two active.
  auto* ads = popup::Button(p, "BtnSpinByAds", "", "btn_blue", {-250.f, -400.f}, {420.f, 140.f});
  popup::Bind<SpinPanel>(ads, panel, [](SpinPanel& s) { s.OnSpinByAds(); });
  panel->btnSpinByAds = ads;
  panel->imgAds = popup::Label(ads->gameObject(), "ImgAds", popup::Tr("txt_spin_video", "Video spin"), 40.f,
                               {}, {400.f, 120.f}, Color::White())
                      ->gameObject();
  panel->imgClock =
      popup::Label(ads->gameObject(), "ImgClock", "", 40.f, {}, {400.f, 120.f}, Color::White())->gameObject();
  panel->txtAdsCountDown = panel->imgClock.Get()->GetComponent<engine::ui::Text>();
  auto* coin = popup::Button(p, "BtnSpinByCoin", "", "btn_yellow", {250.f, -400.f}, {420.f, 140.f});
  popup::Bind<SpinPanel>(coin, panel, [](SpinPanel& s) { s.OnSpinByCoin(); });
  panel->btnSpinByCoin = coin;
  auto* coinIcon = ui::MakeImage(coin->gameObject(), "ImgCoin", DisplayItem::kIconAtlas, "icon_Coin",
                                 {0.5f, 0.5f}, {-120.f, 0.f}, {80.f, 80.f});
  coinIcon->raycastTarget = false;
  panel->txtCurrentCoin = popup::Label(coin->gameObject(), "TxtCurrentCoin", "", 46.f, {40.f, 0.f},
                                       {260.f, 110.f}, Color::White());
  panel->txtCurrentCoin.Get()->bold = true;
  // These two buttons carry their own texts and icon, so the label that came with the button is
  // hidden.
  for (auto* label : {coin->gameObject()->FindChild("Label"), ads->gameObject()->FindChild("Label")})
    if (label) label->SetActive(false);
  panel->noads = popup::Label(p, "NoAds", popup::Tr("txt_no_ads", "No video right now, try again later"),
                              36.f, {0.f, -540.f}, {900.f, 60.f}, palette::kNoticeInk)
                     ->gameObject();
  panel->noads.Get()->SetActive(false);
  auto* info = popup::Button(p, "BtnInfo", "?", "btn_blue", {-420.f, 700.f}, {90.f, 90.f});
  popup::Bind<SpinPanel>(info, panel, [](SpinPanel& s) { s.BTN_Click_OpenInfoLayer(); });
  auto* infoLayer = ui::MakeFill(p, "InfoLayer", Color{0.f, 0.f, 0.f, 0.f});
  popup::Label(infoLayer->gameObject(), "TxtInfo",
               popup::Tr("txt_spin_info", "One free spin a day. Spin again for coins or a video."), 44.f, {},
               {860.f, 400.f}, Color::White());
  // The layer is its own button, so a click on it closes the text.
  auto* closeInfo = infoLayer->gameObject()->AddComponent<engine::ui::Button>();
  closeInfo->targetGraphic = infoLayer;
  popup::Bind<SpinPanel>(closeInfo, panel, [](SpinPanel& s) { s.BTN_Click_CloseInfoLayer(); });
  infoLayer->gameObject()->SetActive(false);
  panel->infoLayer = infoLayer->gameObject();

  panel->rewardLayer = EventRewardLayer::Build(p, popup::Tr("txt_you_won", "You won!"));
  auto* take = popup::Button(panel->rewardLayer.content, "BtnTake", popup::Tr("txt_claim", "Claim"),
                             "btn_green", {-190.f, -250.f}, {340.f, 120.f});
  popup::Bind<SpinPanel>(take, panel, [](SpinPanel& s) { s.OnCloseRewardLayer(1); });
  auto* twice = popup::Button(panel->rewardLayer.content, "BtnTakeAds", popup::Tr("txt_claim_x2", "Claim x2"),
                              "btn_yellow", {190.f, -250.f}, {340.f, 120.f});
  popup::Bind<SpinPanel>(twice, panel, [](SpinPanel& s) { s.OnCloseRewardLayer(2); });

  panel->ShowButtons();
  panel->OnShow(PanelType::none);
  if (auto* data = DataController::Existing()) data->showPopup = true;
  // A prize won before a stop comes back to be taken.
  if (const int pending = D::PendingReward(); pending >= 0) {
    // Puts the panel in the state a finished spin leaves: the index set and the wheel already
    // turned to the segment, without the animation. The prize was paid for earlier, so Pay isn't
    // called.
    panel->rewardIndex = pending;
    panel->wheel.Get()->transform().SetLocalRotation(StepDegrees() * static_cast<float>(pending));
    panel->rewardLayer.Show(
        EventRewardRows::AsKeyValues(ItemEventSpinDataController::GetItemEventSpinReward(pending), 1));
  }
  return panel;
}

// Called on building, after a refused spin and when the wheel stops, but not when a spin starts.
// The price that Pay has just doubled therefore appears after the turn.
void SpinPanel::ShowButtons() {
  const bool free = D::IsFreeSpin();
  if (auto* b = btnSpinFree.Get()) b->gameObject()->SetActive(free);
  if (auto* b = btnSpinByAds.Get()) b->gameObject()->SetActive(!free);
  if (auto* t = txtCurrentCoin.Get()) t->text = std::to_string(D::CurrentCoin());
}

// Covers the three spin buttons; those of the reward layer are guarded by the tests in
// OnCloseRewardLayer.
void SpinPanel::SetInteractable(bool on) {
  for (auto* b : {btnSpinFree.Get(), btnSpinByAds.Get(), btnSpinByCoin.Get()})
    if (b) b->interactable = on;
}

void SpinPanel::Update() {
  EventPanelBase::Update();
  // The cool-down is read from the clock, so time spent away counts.
  const double left = EventSpinDataController::CountDownAdsLeft();
  const bool counting = left > 0;
  if (auto* o = imgClock.Get()) o->SetActive(counting);
  if (auto* o = imgAds.Get()) o->SetActive(!counting);
  if (counting) {
    const auto whole = static_cast<long long>(left);
    std::string text = fmt::format("{:02}m{:02}s", whole / 60 % 60, whole % 60);
    // The text changes once a second while Update runs far more often, so the label is written
    // just when the wording differs.
    if (text != shownCountdown_) {
      shownCountdown_ = text;
      if (auto* t = txtAdsCountDown.Get()) t->text = text;
    }
  }
}

// Passes no way of paying, because the free flag alone selects the branch in Pay.
void SpinPanel::OnSpinFree() { OnSpin(TypeSpinState::nothing, true); }

void SpinPanel::OnSpinByCoin() {
  if (isSpining || adShowing_) return;
  auto* data = DataController::Instance();
  // Tested ahead of Pay, whose -1 would not say why it refused. Too few coins lead to the shop
  // instead, with this panel closed first; an exact match goes on to the spin.
  if (data->Gold() < D::CurrentCoin()) {
    OnClickClose();
    if (auto* top = TopBarController::Current()) top->OnClickOpenShop("CoinShop", false);
    return;
  }
  OnSpin(TypeSpinState::coin, false);
}

void SpinPanel::OnSpinByAds() {
  // The cool-down is tested before the video starts, so nobody watches one for a spin that Pay
  // would then refuse.
  if (isSpining || adShowing_ || EventSpinDataController::CountDownAdsLeft() > 0) return;
  auto* ads = AdsController::Instance();
  if (!ads || !ads->IsRewardVideoAdsReady()) {
    ShowNoAds();
    return;
  }
  SetInteractable(false);
  // Set before the video is requested, because its callbacks clear the flag and the other buttons
  // test it meanwhile.
  adShowing_ = true;
  engine::Ref<SpinPanel> self(this);
  ads->ShowVideoReward(
      [self] {
        if (auto* p = self.Get()) {
          // Cleared before the spin starts, which tells the closing callback that the reward has
          // been given.
          p->adShowing_ = false;
          p->OnSpin(TypeSpinState::ads, false);
        }
      },
      [self] {
        // Closed without its reward: the buttons come back.
        auto* p = self.Get();
        // If this runs after the reward, the flag is already down, and returning here keeps the
        // buttons locked while the wheel turns.
        if (!p || !p->adShowing_) return;
        p->adShowing_ = false;
        p->SetInteractable(true);
      },
      "lucky_spin");
}

void SpinPanel::OnSpin(TypeSpinState how, bool free) {
  if (isSpining) return;
  const int index = SpinWheel::Pay(how, free);
  if (index < 0) {
    // The video path locks the buttons before it gets here, so a refusal has to unlock them.
    SetInteractable(true);
    ShowButtons();
    return;
  }
  // Kept for OnSpinDone, which shows this segment's rewards once the wheel has stopped.
  rewardIndex = index;
  typeSpinState = how;
  isSpining = true;
  SetInteractable(false);
  // Pay may have taken coins, so listeners are told that the data has changed before the wheel
  // starts.
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::OnDataChange));
  // Four whole turns, then the drawn segment stops under the pointer.
  auto& t = wheel.Get()->transform();
  const float from = t.localRotation();
  // Taking off the remainder first makes the stop independent of where the wheel stood. From 90
  // degrees with eight segments and index 3, the end is 90 - 90 + 1440 + 135 = 1575, which is 135
  // past a whole turn. Without that step the old angle would be added and the wrong segment would
  // stop at the top.
  const float end = from - std::fmod(from, 360.f) + 4 * 360.f + StepDegrees() * static_cast<float>(index);
  engine::Ref<SpinPanel> self(this);
  engine::Tween::Rotate(t, end, kSpinSeconds)
      .SetEase(engine::Ease::OutCubic)
      .SetTarget(wheel.Get())
      .OnComplete([self] {
        if (auto* p = self.Get()) p->OnSpinDone();
      });
}

void SpinPanel::OnSpinDone() {
  // Cleared before the reward layer appears, since OnCloseRewardLayer ignores presses while the
  // flag is set.
  isSpining = false;
  typeSpinState = TypeSpinState::nothing;
  SetInteractable(true);
  ShowButtons();
  if (D::PendingReward() < 0) return;
  // Shows the single amounts; doubling is decided later by the button pressed.
  rewardLayer.Show(
      EventRewardRows::AsKeyValues(ItemEventSpinDataController::GetItemEventSpinReward(rewardIndex), 1));
}

// Type 1 takes the prize at once, and other values ask for a video first. The pending test stops a
// second press from taking it again. When no video is ready the prize stays pending and the layer
// stays open, so the plain claim still works.
void SpinPanel::OnCloseRewardLayer(int type) {
  if (isSpining || adShowing_ || D::PendingReward() < 0) return;
  if (type == 1) {
    SpinWheel::TakePending(1);
    rewardLayer.Hide();
    return;
  }
  auto* ads = AdsController::Instance();
  if (!ads || !ads->IsRewardVideoAdsReady()) {
    ShowNoAds();
    return;
  }
  adShowing_ = true;
  engine::Ref<SpinPanel> self(this);
  ads->ShowVideoReward(
      [self] {
        if (auto* p = self.Get()) {
          p->adShowing_ = false;
          // Granted inside the reward callback, so the doubled prize depends on the video having
          // earned it.
          SpinWheel::TakePending(2);
          p->rewardLayer.Hide();
        }
      },
      [self] {
        // Closed without a reward: nothing is taken, and lowering the flag lets both claim buttons
        // work again.
        if (auto* p = self.Get()) p->adShowing_ = false;
      },
      "lucky_spin_x2_rw");
}

// The notice goes away by itself after two seconds; the Ref covers a panel closed within that
// time.
void SpinPanel::ShowNoAds() {
  if (auto* o = noads.Get()) o->SetActive(true);
  engine::Ref<SpinPanel> self(this);
  engine::Tween::DelayedCall(
      2.f,
      [self] {
        if (auto* p = self.Get(); p && p->noads) p->noads.Get()->SetActive(false);
      },
      false);
}

// Returns true the first time and false from then on, because the mark is kept in the progress
// store and outlives the panel.
bool SpinPanel::MarkFirstClose() {
  if (D::HasClickCloseFirstTime() != 0) return false;
  D::SetHasClickCloseFirstTime();
  return true;
}

void SpinPanel::BTN_Click_OpenInfoLayer() {
  // Opening the information also marks the "ShowEventSpin" tutorial as done, provided the game
  // data is loaded.
  if (auto* data = DataController::Existing(); data && data->gameData) data->AddDoneTutorial("ShowEventSpin");
  EventPanelBase::OpenLayer(infoLayer.Get());
}

void SpinPanel::BTN_Click_CloseInfoLayer() { EventPanelBase::CloseLayer(infoLayer.Get()); }

void SpinPanel::OnDestroy() {
  EventPanelBase::OnDestroy();
  // A newer panel may have been spawned while this one was closing, and clearing without the test
  // would lose track of it.
  if (Live().Get() == this) Live() = {};
}

}  // namespace mk
