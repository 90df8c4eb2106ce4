/*
 * Offers two starter packs in turn, timed by stamps in the preference store. Setup() writes both
 * stamps the first time the offer is active, GetActivePack() derives from them which pack is
 * current, and Countdown() shows the time left on the menu icon. Data-change messages show or hide
 * the icon as the offer starts or ends. A click opens the panel for the current pack, where
 * PackCountDown works out its own remaining time from the same stamps. The index 0 or 1 selects
 * the product id, the stamp and the sale percentage alike, so those tables must keep the same
 * order.
 */
#include "monetization/offers/StarterPackIcon.h"

#include <fmt/format.h>

#include "core/messaging/MessageManager.h"
#include "core/services/ProgressionServices.h"
#include "core/store/DataController.h"
#include "monetization/offers/OfferParts.h"
#include "monetization/offers/OfferTime.h"
#include "monetization/store/Pack.h"
#include "monetization/store/PackController.h"
#include "monetization/store/WexelIAPButton.h"
#include "platform/GameObject.h"
#include "platform/MainThreadJobQueue.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Text.h"
#include "ui/popup/PopupView.h"

namespace mk {

namespace {

// A pack the store does not know has a lifetime of 0, so callers need no separate check for a
// missing one.
double LifeTimeOf(const std::string& packId) {
  const auto pack = IAPPackHelper::GetPack(packId);
  return pack ? static_cast<double>(pack->packLifeTime) : 0.0;
}

std::string StampKey(int pack) { return IAPPackHelper::GetTimeStampKey(StarterPackIcon::kPackIds[pack]); }

int PlayerLevel() {
  auto* data = DataController::Existing();
  return data && data->gameData ? data->Level() : 0;
}

}  // namespace

// --- the offer ----------------------------------------------------------------------

bool StarterPackIcon::IsStarterPackActive() {
  auto& prefs = engine::PreferenceStore::Current();
  // One purchase ends the whole offer: a stored 1 under either id is enough, not just under the
  // pack now on display.
  for (const auto& id : kPackIds) {
    if (prefs.GetInt(id, 0) == 1) return false;
  }
  return PlayerLevel() >= kFirstLevel;
}

// Depends on the first pack's stamp and lifetime alone. With stamp 1000 and a lifetime of 7200,
// time 8200 still gives 0 and 8201 gives 1. From then on the answer stays 1 as long as the stamp
// and the lifetime do not change.
int StarterPackIcon::GetActivePack() {
  const double stamp = OfferTime::Stamp(StampKey(0), -1);
  if (stamp == -1) return 0;
  return OfferTime::Now() - stamp > LifeTimeOf(kPackIds[0]) ? 1 : 0;
}

// The raw time left is stamp plus lifetime minus now: 1000 + 7200 - 4000 = 4200. It drops below
// zero once the lifetime is over, as in 1000 + 7200 - 9000 = -800, and IntoWindow() receives that
// value along with the lifetime. Without a stamp, now stands in for it and the full lifetime
// remains.
double StarterPackIcon::RemainingLifeTime(int pack, double now) {
  const double L = LifeTimeOf(kPackIds[pack]);
  const double s = OfferTime::Stamp(StampKey(pack), now);
  return OfferTime::IntoWindow(s + L - now, L);
}

// If an introduction starts instead, onClose is discarded without being called, so a caller must
// not rely on it to continue.
void StarterPackIcon::OnClick(std::function<void()> onClose) {
  // In the restaurant a due feature introduction goes first, and the offer waits for another time.
  if (Service<RestaurantIntroductionService>::Get().StartDueIntroduction()) return;
  // Shown, the restaurant's request to open it at its next chance is met.
  engine::PreferenceStore::Current().SetInt(kShouldOpenKey, 0);
  StarterPackPanel::Spawn(GetActivePack(), std::move(onClose));
}

void StarterPackIcon::CheckOpenPanelStater() {
  auto& prefs = engine::PreferenceStore::Current();
  if (prefs.GetInt(kShouldOpenKey, 0) != 1) return;
  // Cleared before the offer is checked, so one request leads to one attempt, even if the offer
  // has ended meanwhile.
  prefs.SetInt(kShouldOpenKey, 0);
  if (IsStarterPackActive()) OnClick();
}

// --- the icon -------------------------------------------------------------------------

StarterPackIcon* StarterPackIcon::Spawn(engine::GameObject* parent, engine::Vec2 position, bool mergeCopy) {
  auto* holder = engine::GameObject::Create(kObjectName, parent);
  // Activation has to come last: OnEnable() reads isInMergePlay, and Setup() uses the icon and
  // label fields.
  holder->SetActive(false);
  auto* button = offer::MenuIcon(holder, "Button", "icon_Gem", position);
  auto* go = button->gameObject();
  auto* icon = holder->AddComponent<StarterPackIcon>();
  icon->icon = go;
  icon->isInMergePlay = mergeCopy;
  icon->saleText = popup::Label(go, "SaleText", "", 30.f, {0.f, 40.f}, {150.f, 80.f}, engine::Color::White());
  icon->saleText->bold = true;
  // The label gets a parent of its own because Countdown() hides the label's parent. Placed
  // directly under the button, it would take the whole icon with it.
  auto* timer = engine::GameObject::Create("Countdown", go);
  icon->coundownText = popup::Label(timer, "CoundownText", "", 28.f, {0.f, -85.f}, {200.f, 40.f});
  button->onClick.AddListener([] { StarterPackIcon::OnClick(); });
  holder->SetActive(true);
  return icon;
}

void StarterPackIcon::Start() {
  if (auto* bus = MessageManager::Instance()) {
    bus->AddSubcriber(WexelMessageType::OnDataChange, this);
    // Remembers that the subscription really took place, so OnDestroy() does not remove one that
    // was never made.
    subscribed_ = true;
  }
}

void StarterPackIcon::OnDestroy() {
  if (!subscribed_) return;
  if (auto* bus = MessageManager::Instance()) bus->RemoveSubcriber(WexelMessageType::OnDataChange, this);
}

// Only the change from hidden to visible runs Setup(), so further data messages leave a running
// countdown alone. The component lives on the holder, which stays active, so showing the child
// does not trigger OnEnable() and Setup() is called by hand.
void StarterPackIcon::Handle(const Message& message) {
  if (message.type != WexelMessageType::OnDataChange || !icon) return;
  const bool active = IsStarterPackActive();
  // The icon becoming visible starts its countdown from the stamps again.
  if (active && !icon->activeSelf()) {
    icon->SetActive(true);
    Setup();
  } else if (!active) {
    icon->SetActive(false);
  }
}

void StarterPackIcon::OnEnable() {
  // The merge copy skips this step and is set up from Handle() when its icon goes from hidden to
  // visible.
  if (!isInMergePlay) Setup();
}

void StarterPackIcon::Setup() {
  // Two countdowns at once would each subtract from packLifeTime, and the clock would run at
  // double speed.
  StopAllCoroutines();
  if (!IsStarterPackActive()) {
    engine::PreferenceStore::Current().SetInt(kShouldOpenKey, 0);
    if (icon) icon->SetActive(false);
    return;
  }
  if (icon) icon->SetActive(true);
  const double now = OfferTime::Now();
  // Both packs get the same starting moment, once. The second pack's time is thus measured from
  // the start of the offer, not from the end of the first pack, and later calls keep the stamps as
  // they are.
  if (OfferTime::Stamp(StampKey(0), -1) == -1) {
    OfferTime::SetStamp(StampKey(0), now);
    OfferTime::SetStamp(StampKey(1), now);
  }
  const int a = GetActivePack();
  if (auto* t = saleText.Get()) t->text = fmt::format("{}%\nOff", kSaleValues[a]);
  packLifeTime = RemainingLifeTime(a, now);
  StartCoroutine(Countdown());
}

engine::Routine StarterPackIcon::Countdown() {
  while (true) {
    // Fetched again on each pass, since the label may disappear during the wait.
    auto* text = coundownText.Get();
    // Written as a negated comparison, so a value that is not a number also ends the countdown.
    if (!(packLifeTime > 0)) {
      if (text && text->gameObject()->parent()) text->gameObject()->parent()->SetActive(false);
      co_return;
    }
    if (text) {
      if (auto* parent = text->gameObject()->parent()) parent->SetActive(true);
      text->text = OfferTime::DayHourText(packLifeTime);
    }
    co_await engine::WaitForSeconds{1.f};
    packLifeTime -= 1;
  }
}

// --- the pack's countdown label -------------------------------------------------------

double PackCountDown::Remaining(const std::string& packId, bool repeat, double now) {
  const double L = LifeTimeOf(packId);
  const double s = OfferTime::Stamp(IAPPackHelper::GetTimeStampKey(packId), now);
  const double r = s + L - now;
  if (repeat) return OfferTime::IntoWindow(r, L);
  return r > 0 ? r : 0;
}

void PackCountDown::OnEnable() {
  // The button decides which pack is timed, so it must exist below this object before activation.
  // If there is none, the packId already set is kept.
  if (auto* button = GetComponentInChildren<WexelIAPButton>(true)) packId = button->productId;
  packLifeTime = Remaining(packId, shouldResetPackCountdown, OfferTime::Now());
  StartCoroutine(Countdown());
}

engine::Routine PackCountDown::Countdown() {
  while (packLifeTime > 0) {
    if (auto* text = coundownText.Get()) text->text = OfferTime::ClockText(packLifeTime);
    co_await engine::WaitForSeconds{1.f};
    packLifeTime -= 1;
  }
  // Also reached at once when no time was left to begin with, so an empty clock is not shown.
  if (countDownRoot) countDownRoot->SetActive(false);
}

// --- the pack's panel -----------------------------------------------------------------

StarterPackPanel* StarterPackPanel::Spawn(int pack, std::function<void()> onClose) {
  const std::string& productId = StarterPackIcon::kPackIds[pack];
  PopupView view =
      PopupView::Build(kObjectName, popup::Tr("txt_starter_pack", "Starter pack"), {940.f, 1100.f}, true);
  // Kept inactive while it is assembled, because PackCountDown::OnEnable() looks for the store
  // button that is created further down.
  view.root->SetActive(false);
  auto* panel = view.root->AddComponent<StarterPackPanel>();
  panel->packId = productId;
  panel->onClose = std::move(onClose);
  popup::Label(view.panel, "SaleText", fmt::format("{}% Off", StarterPackIcon::kSaleValues[pack]), 72.f,
               {0.f, 330.f}, {700.f, 110.f}, engine::Color::FromRgb(0xd9482b))
      ->bold = true;
  if (const auto data = IAPPackHelper::GetPack(productId))
    offer::ContentsRow(view.panel, data->Items, {0.f, 90.f}, 210.f);
  auto* root = engine::GameObject::Create("CountDownRoot", view.panel);
  // Attached to the panel rather than to CountDownRoot. The button search then covers the panel's
  // children, and hiding the root at zero does not switch off the component itself.
  auto* countdown = view.panel->AddComponent<PackCountDown>();
  countdown->shouldResetPackCountdown = true;
  countdown->countDownRoot = root;
  countdown->coundownText = popup::Label(root, "CoundownText", "", 44.f, {0.f, -150.f}, {500.f, 70.f});
  auto* controller = offer::StoreButton(view.panel, productId, "starter_pack", {0.f, -320.f}, {420.f, 130.f});
  (void)controller;
  popup::Bind<StarterPackPanel>(view.close, panel, [](StarterPackPanel& p) { p.OnClickClose(); });
  view.root->SetActive(true);
  // The panel goes on the next frame, after the pack handler's grant.
  if (auto* button = view.panel->GetComponentInChildren<WexelIAPButton>(true)) {
    engine::Ref<StarterPackPanel> self(panel);
    button->onPurchaseComplete.AddListener([self](const PurchasedProduct&) {
      engine::MainThreadJobQueue::Instance().Enqueue([self] {
        // Resolved when the job runs, as the player may have closed the panel before that.
        if (auto* p = self.Get()) p->Close();
      });
    });
  }
  if (auto* data = DataController::Existing()) data->showPopup = true;
  panel->OnShow(PanelType::none);
  return panel;
}

void StarterPackPanel::OnClickClose() { Close(); }

void StarterPackPanel::OnDestroy() {
  BasePanel::OnDestroy();
  // Tied to destruction instead of the close click, so it does not matter what removed the panel.
  // The member is emptied before the action runs, so the action cannot run twice.
  if (auto action = std::exchange(onClose, {})) action();
}

}  // namespace mk
