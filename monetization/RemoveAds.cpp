/*
 * Trades one watched video for a stretch without ads, offered through a popup, a menu icon and a
 * panel. The popup's Continue button and the icon's tap both lead to RemoveAdsPanel::Spawn, and
 * the panel starts the video. When the reward arrives, the grant stores the start time, zeroes
 * interstitialCount and sends OnDataChange, which makes the icon check itself again. That count in
 * AdsController is the state they share: the popup and the icon both read it to decide whether
 * they are due.
 */
#include "monetization/RemoveAds.h"

#include "core/messaging/MessageManager.h"
#include "core/segment/PlayerClassifyController.h"
#include "core/store/DataController.h"
#include "core/util/ToolHelper.h"
#include "monetization/AdsController.h"
#include "platform/Application.h"
#include "platform/MainThreadJobQueue.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/popup/PopupView.h"

namespace mk {
namespace {

namespace ui = engine::ui::factory;

// Both popups are popups like any other: drawn in the popups' layer, above the
// ones open before them, and on the panel stack, so the back key closes the top one.
engine::GameObject* PanelFrame(const char* name, const std::string& title, const std::string& body) {
  // The frame returns the inner panel, so content is parented to it, while the callers put their
  // popup component on its parent.
  PopupView view = PopupView::Build(name, title, {900.f, 900.f}, false, true);
  ui::MakeText(view.panel, "Text", body, 42.f, {0.5f, 0.5f}, {0.f, 90.f}, {780.f, 300.f})->alignment =
      engine::ui::TextAnchor::MiddleCenter;
  return view.panel;
}

// T is deduced from both the owner and the handler, so the two must name exactly the same class.
template <class T>
void Bind(engine::ui::Button* button, T* owner, void (T::*handler)()) {
  // The listener holds a Ref rather than the raw pointer and looks it up on each click, so a click
  // after the owner is gone does nothing.
  engine::Ref<T> self(owner);
  button->onClick.AddListener([self, handler] {
    if (auto* p = self.Get()) (p->*handler)();
  });
}

}  // namespace

// --- popup -------------------------------------------------------------------------

bool RemoveAdsPopup::ShouldShowRemovePopUp() {
  // Existing() may return null, which counts as zero interstitials. The mask keeps the two lowest
  // bits, so 4, 8 and 12 pass while 2, 3 and 5 do not; 1 gets in through its own test.
  auto* ads = AdsController::Existing();
  const int count = ads ? ads->interstitialCount : 0;
  return count == 1 || (count & 3) == 0;
}

RemoveAdsPopup* RemoveAdsPopup::Spawn() {
  auto* root = PanelFrame(
      kObjectName, popup::Tr("txt_no_breaks_title", "No more breaks?"),
      popup::Tr("txt_no_breaks", "Watch one video and play 30 minutes without ads between your orders."));
  auto* popup = root->parent()->AddComponent<RemoveAdsPopup>();
  Bind(ui::MakeButton(root, "Continue", popup::Tr("rate_continue", "Continue"), "btn_green", {0.5f, 0.5f},
                      {0.f, -180.f}, {460.f, 130.f}),
       popup, &RemoveAdsPopup::OnClickContinue);
  // OnClickClose is inherited here, so its member pointer has the type of BasePanel; the cast
  // makes the owner match for Bind. The call is still virtual.
  Bind(ui::MakeButton(root, "Close", popup::Tr("txt_not_now", "Not now"), "btn_gray", {0.5f, 0.5f},
                      {0.f, -340.f}, {360.f, 110.f}),
       static_cast<BasePanel*>(popup), &BasePanel::OnClickClose);
  popup->OnShow(PanelType::none);
  if (auto* data = DataController::Existing()) data->showPopup = true;
  return popup;
}

void RemoveAdsPopup::OnClickContinue() {
  // A second tap while the popup is closing stops here; otherwise it would open a second panel.
  if (IsClosing()) return;
  OnClickClose();
  RemoveAdsPanel::Spawn();
}

// --- icon ----------------------------------------------------------------------------

bool RemoveAdsIcon::IsRemoveAdsActive() {
  auto* ads = AdsController::Existing();
  const float spent =
      engine::PreferenceStore::Current().GetFloat(PlayerClassifyController::TOTAL_IAP_SPENDED, 0.f);
  // A player who has never paid has no stored total, and the 0 default makes the comparison hold.
  // With no AdsController the icon stays hidden.
  return ads && ads->interstitialCount > 1 && spent == 0.f;
}

RemoveAdsIcon* RemoveAdsIcon::Spawn(engine::GameObject* parent, engine::Vec2 anchor, engine::Vec2 position) {
  auto* rect = engine::ui::RectTransform::Create(kObjectName, parent);
  // The component sits on a holder stretched over the parent, and `icon` points at the button
  // inside it. Refresh switches the button alone, so the holder stays active and can bring the
  // button back later.
  rect->Stretch();
  auto* holder = rect->gameObject();
  auto* button = ui::MakeButton(holder, "Button", popup::Tr("txt_no_ads_button", "No ads"), "btn_yellow",
                                anchor, position, {200.f, 110.f});
  auto* icon = holder->AddComponent<RemoveAdsIcon>();
  icon->icon = button->gameObject();
  Bind(button, icon, &RemoveAdsIcon::OnClick);
  icon->Refresh();
  return icon;
}

void RemoveAdsIcon::Start() {
  Refresh();
  // The bus is handed this object itself, so the subscription has to be undone in OnDestroy with
  // the same message type.
  if (auto* bus = MessageManager::Instance()) bus->AddSubcriber(WexelMessageType::OnDataChange, this);
}

void RemoveAdsIcon::OnDestroy() {
  if (auto* bus = MessageManager::Instance()) bus->RemoveSubcriber(WexelMessageType::OnDataChange, this);
}

// The message's content is ignored: whatever changed, the conditions are read afresh.
void RemoveAdsIcon::Handle(const Message&) { Refresh(); }

void RemoveAdsIcon::Refresh() {
  if (icon) icon->SetActive(IsRemoveAdsActive());
}

void RemoveAdsIcon::OnClick() { RemoveAdsPanel::Spawn(); }

// --- panel ----------------------------------------------------------------------------

RemoveAdsPanel* RemoveAdsPanel::Spawn() {
  auto* root = PanelFrame(
      kObjectName, popup::Tr("txt_ad_free_title", "30 minutes ad-free"),
      popup::Tr("txt_ad_free", "No ads between your orders and no banner for 30 minutes, for one video."));
  auto* panel = root->parent()->AddComponent<RemoveAdsPanel>();
  auto* watch = ui::MakeButton(root, "WatchAds", popup::Tr("txt_watch", "Watch"), "btn_green", {0.5f, 0.5f},
                               {0.f, -180.f}, {460.f, 130.f});
  // Both buttons occupy the same spot and exactly one is active. The choice is made once, when the
  // panel opens: a video that becomes ready later does not swap them.
  auto* disabled = ui::MakeButton(root, "WatchAdsDisable", popup::Tr("txt_no_video_yet", "No video yet"),
                                  "btn_gray", {0.5f, 0.5f}, {0.f, -180.f}, {460.f, 130.f});
  disabled->interactable = false;
  Bind(watch, panel, &RemoveAdsPanel::OnClickWatchAds);
  Bind(ui::MakeButton(root, "Close", popup::Tr("txt_close", "Close"), "btn_red", {0.5f, 0.5f}, {0.f, -340.f},
                      {360.f, 110.f}),
       panel, &RemoveAdsPanel::OnClickClose);
  // The two objects are kept in the panel's fields, while the switch below works through the local
  // pointers.
  panel->watchAdsBtn = watch->gameObject();
  panel->watchAdsDisableBtn = disabled->gameObject();
  auto* ads = AdsController::Instance();
  const bool ready = ads->IsRewardVideoAdsReady() && ads->CanShowAds(adsName);
  watch->gameObject()->SetActive(ready);
  disabled->gameObject()->SetActive(!ready);
  panel->OnShow(PanelType::none);
  return panel;
}

void RemoveAdsPanel::GrantAdFreeWindow() {
  engine::PreferenceStore::Current().SetFloat(REMOVE_ADS_TIMESTAMP,
                                              static_cast<float>(ToolHelper::ConvertToUnixTimeNow()));
  // Zeroing the count also makes IsRemoveAdsActive false, as it needs more than one interstitial.
  // This must come before the message below, which makes the icon read the count again.
  if (auto* ads = AdsController::Existing()) ads->interstitialCount = 0;
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::OnDataChange));
}

void RemoveAdsPanel::OnClickWatchAds() {
  engine::Ref<RemoveAdsPanel> self(this);
  // The first callback grants the reward, the second just clears hasClaimReward. Both may arrive
  // after the panel is gone, so they hold a Ref.
  AdsController::Instance()->ShowVideoReward(
      [self] {
        // The network's callback may come inside its own event handling; the
        // grant waits for the next frame, as the panel's close does.
        engine::MainThreadJobQueue::Instance().Enqueue([self] {
          // The grant is static and runs outside the check below, so the player gets the reward
          // even if the panel was destroyed in the meantime.
          GrantAdFreeWindow();
          if (auto* panel = self.Get()) {
            panel->hasClaimReward = true;
            panel->OnClickClose();
          }
          AdsController::Instance()->HideBannerAds();
        });
      },
      [self] {
        if (auto* panel = self.Get()) panel->hasClaimReward = false;
      },
      adsName);
}

void RemoveAdsPanel::OnClickClose() {
  // The panel leaves the popup flag as it found it: it opens over other popups from the menu icon.
  auto* data = DataController::Existing();
  // The flag has to be read before Close() runs, since it is written back afterwards; without a
  // DataController there is nothing to restore.
  const bool flag = data && data->showPopup;
  Close();
  if (data) data->showPopup = flag;
}

}  // namespace mk
