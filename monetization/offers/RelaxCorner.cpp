/*
 * Runs a daily reward ladder in which a watched video pays the next step and one purchase pays the
 * steps still open. Progress is not kept here: it is the video count that AdsController holds for
 * adsName, read through Claimed(), so panel, icon and purchase grant agree on the same number.
 * Spawn() builds the panel from the remote table, and Refresh() then restarts its countdowns and
 * redraws buttons and steps. A video goes from ClickWatchAd() through Reward(), which grants,
 * counts, saves and announces the step in that order. RegisterBuyAll() hands the purchase code two
 * callbacks, one that works out the items and one that marks the ladder complete.
 */
#include "monetization/offers/RelaxCorner.h"

#include <algorithm>

#include "core/config/FirebaseServiceController.h"
#include "core/messaging/MessageManager.h"
#include "core/rewards/RewardGrantHelper.h"
#include "core/store/DataController.h"
#include "monetization/AdsController.h"
#include "monetization/offers/OfferParts.h"
#include "monetization/offers/OfferTime.h"
#include "monetization/offers/StarterPackIcon.h"
#include "monetization/store/PurchaseGrant.h"
#include "monetization/store/WexelIAPButton.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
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
#include "ui/reward/RewardPanelController.h"

namespace mk {

namespace {

namespace ui = engine::ui::factory;

// The steps claimed today: the quota check applies the facade's daily reset first.
int Claimed() {
  auto* ads = AdsController::Existing();
  if (!ads) return 0;
  // Called for its side effect, with the result dropped. Reading adsCount without it could still
  // return the count of an earlier day.
  ads->CanShowAdsWithQuota(RelaxCornerController::adsName);
  return ads->GetAdsDataByName(RelaxCornerController::adsName).adsCount;
}

// Needs the facade, its permission for this placement and a reward video that is ready. The Watch
// button and the icon's dot both depend on this answer, so they change together.
bool VideoPossible() {
  auto* ads = AdsController::Existing();
  return ads && ads->CanShowAds(RelaxCornerController::adsName) && ads->IsRewardVideoAdsReady();
}

// Level 0 stands for game data that is not loaded yet. It lies below the level limits tested here,
// so offers stay hidden until the data is there.
int PlayerLevel() {
  auto* data = DataController::Existing();
  return data && data->gameData ? data->Level() : 0;
}

}  // namespace

// --- the ladder -----------------------------------------------------------------------

Packs RelaxCornerController::Ladder() {
  try {
    return FirebaseServiceController::Instance()->Read(kTableKey);
  } catch (const engine::JsonError& e) {
    // A table that fails to parse is logged and becomes an empty ladder. The panel still opens,
    // but without steps, and SetButtons() then shows the come-back message instead of the buttons.
    engine::Log::Error("{} cannot be read: {}", kTableKey.name, e.what());
  }
  return {};
}

int RelaxCornerController::CurrentRewardIndex() { return Claimed(); }

// Example: with steps of coin 100, gem 5 and coin 200, claimed = 0 gives coin 300 and gem 5, while
// claimed = 1 gives gem 5 and coin 200. A claimed count at or past the last step gives an empty
// list. Only the first item of a step is counted, which is also the one its cell displays.
std::vector<KeyValue> RelaxCornerController::RemainingSum(const Packs& ladder, int claimed) {
  std::vector<KeyValue> sum;
  // Runs parallel to sum: totals[i] is the running amount for sum[i].Key, and both grow together.
  // The amounts turn into text only at the end, so adding does not have to parse strings again.
  std::vector<long long> totals;
  // The table may hold fewer steps than kSteps, or more; the smaller number bounds the index.
  const int steps = std::min<int>(kSteps, static_cast<int>(ladder.packs.size()));
  for (int i = std::max(0, claimed); i < steps; ++i) {
    const auto& items = ladder.packs[static_cast<std::size_t>(i)].Items;
    if (items.empty()) continue;
    const auto& first = items.front();
    long long value = 0;
    try {
      value = first.GetValueToInt();
    } catch (const std::exception&) {
      engine::Log::Error("relax corner step {} has no whole amount", i + 1);
      // An amount that is not a whole number drops just this step from the sum; the remaining ones
      // are still added.
      continue;
    }
    auto it = std::find_if(sum.begin(), sum.end(), [&](const KeyValue& kv) { return kv.Key == first.Key; });
    if (it == sum.end()) {
      sum.emplace_back(first.Key, "");
      totals.push_back(value);
    } else {
      totals[static_cast<std::size_t>(it - sum.begin())] += value;
    }
  }
  for (std::size_t i = 0; i < sum.size(); ++i) sum[i].Value = std::to_string(totals[i]);
  return sum;
}

// The table's pack supplies the product's other data, while its items are replaced by what is
// still unclaimed at this moment. With no pack of that name there is nothing to sell, and the
// result is empty.
std::optional<Pack> RelaxCornerController::BuyAllPack() {
  auto pack = IAPPackHelper::GetPackByName(packName);
  if (!pack) return std::nullopt;
  pack->Items = RemainingSum(Ladder(), Claimed());
  return pack;
}

void RelaxCornerController::RegisterBuyAll() {
  PurchaseGrant::ProgressProduct product;
  // A callback rather than a finished Pack, so the items follow the progress at the time of the
  // call. It has to be asked before settle runs: afterwards the count is kSteps and the remaining
  // sum is empty.
  product.pack = [] { return BuyAllPack(); };
  // Every step counts as claimed. The counted video stamps the count with
  // today's date, so the facade's daily reset keeps it until tomorrow; a
  // purchase delivered again finds the count full and leaves it.
  product.settle = [] {
    auto* ads = AdsController::Existing();
    if (ads && Claimed() < kSteps) {
      ads->OnWatchAdsCompleted(adsName);
      // Comes after the counted video, so the final count is exactly kSteps whatever that call
      // added.
      ads->SetAdsCount(adsName, kSteps);
    }
    // Sent even when the count was already full, so listeners redraw after a repeated delivery
    // too.
    if (auto* bus = MessageManager::Instance())
      bus->SendMessage(Message(WexelMessageType::OnRelaxProgressChange));
  };
  PurchaseGrant::RegisterProgressProduct(kProductId, std::move(product));
}

void RelaxCornerController::GrantStep(const Pack& entry) {
  RewardGrantOptions options;
  options.KindFrom = RewardGrantOptions::Kind::Table;
  options.ValueItems = RewardGrantOptions::Values::Convert;
  options.EarnLog = {{"coin", "coin_earn_relax"}, {"gem", "gem_earn_relax"}, {"energy", "energy_earn_relax"}};
  options.ValueItemEarnLog = options.EarnLog;
  options.EnergyAnnounces = true;
  options.ValueEnergyAnnounces = false;
  // Leaves saving to the caller. Reward() saves once, after the step has been counted as well.
  options.Save = RewardGrantOptions::SaveMode::None;
  RewardGrantHelper::GrantRewards(RewardEntry::FromKeyValues(entry.Items), options);
}

// A stored 1 under either product id ends the offer for both packs. Otherwise the first pack is
// offered until its lifetime has passed since its stamp, then the second. With stamp 1000 and a
// lifetime of 3600, time 4600 still gives 0 and 4601 gives 1.
int RelaxCornerController::StarterChoice() {
  auto& prefs = engine::PreferenceStore::Current();
  for (const auto& id : packIds) {
    if (prefs.GetInt(id, 0) == 1) return -1;
  }
  if (PlayerLevel() <= 3) return -1;
  const double stamp = OfferTime::Stamp(IAPPackHelper::GetTimeStampKey(packIds[0]), -1);
  // No stamp means the first pack's time has not begun, so it is the one on offer. The stamp is
  // not written here; StarterPackIcon::Setup() does that.
  if (stamp == -1) return 0;
  const auto first = IAPPackHelper::GetPack(packIds[0]);
  return first && OfferTime::Now() - stamp > first->packLifeTime ? 1 : 0;
}

// --- a step view ----------------------------------------------------------------------

void RelaxRewardElement::Init(const Pack& entry, int claimed) {
  // Steps count from 1, so claimed = 3 ticks steps 1, 2 and 3.
  const bool ticked = step <= claimed;
  if (!entry.Items.empty()) {
    if (auto* t = rewardAmount.Get()) t->text = "x" + entry.Items.front().Value;
  }
  if (auto* t = indexText.Get()) t->text = std::to_string(step);
  if (tickIcon) tickIcon->SetActive(ticked);
  if (auto* bg = indexBackground.Get())
    bg->color = ticked ? engine::Color::FromRgb(0x8bc34a) : engine::Color::White();
}

// --- the panel --------------------------------------------------------------------------

RelaxCornerController* RelaxCornerController::Spawn() {
  PopupView view =
      PopupView::Build(kObjectName, popup::Tr("txt_relax_corner", "Relax corner"), {1000.f, 1500.f}, true);
  // The root stays inactive until the fields below are filled, because Start() reads
  // activeElements, the labels and the buttons.
  view.root->SetActive(false);
  auto* panel = view.root->AddComponent<RelaxCornerController>();
  panel->rewardsData = Ladder();
  panel->countDownText = popup::Label(view.panel, "CountDownText", "", 40.f, {0.f, 610.f}, {600.f, 60.f});
  auto* bar = ui::MakeImage(view.panel, "ProgressBg", engine::art::kInterfaceAtlas, "bar_bg", {0.5f, 0.5f},
                            {0.f, 540.f}, {860.f, 36.f});
  bar->raycastTarget = false;
  panel->progressBar = ui::MakeImage(bar->gameObject(), "ProgressBar", engine::art::kInterfaceAtlas,
                                     "bar_fill", {0.5f, 0.5f}, {}, {860.f, 36.f});
  panel->progressBar->type = engine::ui::Image::Type::Filled;
  panel->originWidth = 860.f;
  // The ladder: four rows of five steps.
  const int steps = std::min<int>(kSteps, static_cast<int>(panel->rewardsData.packs.size()));
  for (int i = 0; i < steps; ++i) {
    const auto& entry = panel->rewardsData.packs[static_cast<std::size_t>(i)];
    // Five cells to a row, left to right and then down. For i = 7 the column is 2 and the row 1,
    // which puts the cell at x = 0, y = 200.
    const engine::Vec2 at{-360.f + 180.f * static_cast<float>(i % 5),
                          400.f - 200.f * static_cast<float>(i / 5)};
    auto* cell = ui::MakeImage(view.panel, "Step" + std::to_string(i + 1), engine::art::kInterfaceAtlas,
                               "panel_dark", {0.5f, 0.5f}, at, {170.f, 190.f});
    cell->type = engine::ui::Image::Type::Sliced;
    auto* element = cell->gameObject()->AddComponent<RelaxRewardElement>();
    element->step = i + 1;
    element->indexBackground = cell;
    // A step without items still gets its cell. Skipping it would shift activeElements against
    // rewardsData.packs, and InitSteps() and Reward() use one index for both.
    const std::string key = entry.Items.empty() ? std::string() : entry.Items.front().Key;
    auto* icon = ui::MakeImage(cell->gameObject(), "RewardIcon", engine::art::kItemAtlas, "icon_" + key,
                               {0.5f, 0.5f}, {0.f, 15.f}, {100.f, 100.f});
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    element->indexText = popup::Label(cell->gameObject(), "IndexText", "", 28.f, {-55.f, 70.f}, {60.f, 40.f},
                                      engine::Color::White());
    element->rewardAmount = popup::Label(cell->gameObject(), "RewardAmount", "", 30.f, {0.f, -70.f},
                                         {160.f, 40.f}, engine::Color::White());
    auto* tick = ui::MakeImage(cell->gameObject(), "TickIcon", engine::art::kInterfaceAtlas, "checkmark",
                               {0.5f, 0.5f}, {50.f, 60.f}, {60.f, 60.f});
    tick->raycastTarget = false;
    element->tickIcon = tick->gameObject();
    panel->activeElements.push_back(element);
  }
  auto* watch = popup::Button(view.panel, "WatchAdsBtn", popup::Tr("txt_watch", "Watch"), "btn_blue",
                              {-220.f, -430.f}, {380.f, 120.f});
  popup::Bind<RelaxCornerController>(watch, panel, [](RelaxCornerController& p) { p.ClickWatchAd(); });
  panel->watchAdsBtn = watch->gameObject();
  // Sits exactly where the Watch button is; SetButtons() shows one of the two at a time. Its own
  // label doubles as the cooldown text that VideoCountdown() writes.
  auto* wait = popup::Button(view.panel, "WaitBtn", "", "btn_gray", {-220.f, -430.f}, {380.f, 120.f});
  wait->interactable = false;
  panel->waitBtn = wait->gameObject();
  panel->rewardCountDownText = wait->gameObject()->GetComponentInChildren<engine::ui::Text>(true);
  auto* buy = engine::GameObject::Create("BuyPack", view.panel);
  popup::Label(buy, "BuyAllText", popup::Tr("txt_relax_buy_all", "Get every step now"), 32.f, {220.f, -350.f},
               {420.f, 50.f});
  offer::StoreButton(buy, kProductId, "relax_corner", {220.f, -430.f}, {380.f, 120.f});
  panel->buyPackBtn = buy;
  // Covers the row of the Watch and buy buttons, so it may appear only once SetButtons() has
  // hidden them.
  panel->comebackLateMessage = popup::Label(view.panel, "ComebackLateMessage",
                                            popup::Tr("txt_comeback_later", "Come back tomorrow for more!"),
                                            44.f, {0.f, -430.f}, {860.f, 120.f})
                                   ->gameObject();
  // A starter pack still for sale is offered inside the panel.
  if (const int k = StarterChoice(); k >= 0) {
    auto* starter = engine::GameObject::Create("StarterPack" + std::to_string(k), view.panel);
    // If the store has no data for the pack, just the contents row is left out; the store button
    // is created either way.
    if (const auto pack = IAPPackHelper::GetPack(packIds[static_cast<std::size_t>(k)])) {
      offer::ContentsRow(starter, pack->Items, {-120.f, -590.f}, 190.f);
    }
    offer::StoreButton(starter, packIds[static_cast<std::size_t>(k)], "relax_corner", {340.f, -590.f},
                       {240.f, 100.f});
    panel->starterPack = starter;
  }
  popup::Bind<RelaxCornerController>(view.close, panel, [](RelaxCornerController& p) { p.OnClickClose(); });
  view.root->SetActive(true);
  // The buy-all's grant (from the stored progress) runs in the pack handler; the panel follows on the next
  // frame.
  engine::Ref<RelaxCornerController> self(panel);
  if (auto* iap = buy->GetComponentInChildren<WexelIAPButton>(true)) {
    iap->onPurchaseComplete.AddListener([self](const PurchasedProduct&) {
      engine::MainThreadJobQueue::Instance().Enqueue([self] {
        // The panel may be gone by the time the job runs, so the reference is resolved again
        // inside it.
        if (auto* p = self.Get()) p->OnCompletePurchase();
      });
    });
  }
  if (auto* data = DataController::Existing()) data->showPopup = true;
  panel->OnShow(PanelType::none);
  return panel;
}

void RelaxCornerController::Start() {
  BasePanel::Start();
  InitSteps();
  Refresh();
}

// Returns a fill fraction, not a width in pixels. The bar starts at the first step and ends at the
// last: with 20 steps, 1 claimed gives 0, 10 give 9/19 (about 0.47) and 20 give 1. With nothing
// claimed the value would be negative and is raised to 0, and fewer than two steps return early
// because the divisor would be zero or below.
float RelaxCornerController::BarWidth() const {
  const int steps = static_cast<int>(activeElements.size());
  if (steps < 2) return 0;
  return std::max(0.f, static_cast<float>(Claimed() - 1) / static_cast<float>(steps - 1));
}

void RelaxCornerController::InitSteps() {
  const int claimed = Claimed();
  // Both sizes are checked, since a cell and a table entry are needed for the same index.
  for (std::size_t i = 0; i < activeElements.size() && i < rewardsData.packs.size(); ++i) {
    activeElements[i]->Init(rewardsData.packs[i], claimed);
  }
  if (auto* bar = progressBar.Get()) bar->fillAmount = BarWidth();
}

// While steps remain, the buy button shows together with either Watch or the wait button,
// depending on whether a video can play. Once the count reaches the number of cells, the message
// replaces them.
void RelaxCornerController::SetButtons() {
  const bool stepsLeft = Claimed() < static_cast<int>(activeElements.size());
  const bool video = VideoPossible();
  if (watchAdsBtn) watchAdsBtn->SetActive(stepsLeft && video);
  if (buyPackBtn) buyPackBtn->SetActive(stepsLeft);
  if (waitBtn) waitBtn->SetActive(stepsLeft && !video);
  if (comebackLateMessage) comebackLateMessage->SetActive(!stepsLeft);
}

void RelaxCornerController::Refresh() {
  // Refresh() can run many times on one panel. Without this stop a second pair of countdowns would
  // run beside the first.
  StopAllCoroutines();
  StartCoroutine(DailyCountdown());
  auto* ads = AdsController::Existing();
  // Started only during a cooldown. VideoCountdown() ends by queueing another Refresh(), so
  // starting it with no time left would make the two call each other about once a second.
  if (ads && ads->GetAdsCooldownSecond(adsName) > 0) StartCoroutine(VideoCountdown());
  SetButtons();
  InitSteps();
}

engine::Routine RelaxCornerController::DailyCountdown() {
  for (int tick = 1;; ++tick) {
    const double now = OfferTime::Now();
    // Rounds down to the start of the current 86400-second day. For now = 100000 that is 86400,
    // which leaves 72800 seconds on the clock.
    const double midnight = std::floor(now / 86400.0) * 86400.0;
    if (auto* t = countDownText.Get()) t->text = OfferTime::ClockText(midnight + 86400.0 - now);
    // Every seventh pass, roughly seven seconds apart, the buttons are checked again, so a video
    // that becomes ready while the panel is open brings up the Watch button.
    if (tick % 7 == 0) SetButtons();
    co_await engine::WaitForSeconds{1.f};
  }
}

engine::Routine RelaxCornerController::VideoCountdown() {
  while (true) {
    auto* ads = AdsController::Existing();
    // Asks the facade again on each pass instead of counting down a local number, so the label
    // follows the real cooldown. A missing facade counts as no time left and ends the loop.
    const int left = ads ? ads->GetAdsCooldownSecond(adsName) : 0;
    if (left <= 0) break;
    if (auto* t = rewardCountDownText.Get()) t->text = OfferTime::ClockText(left);
    co_await engine::WaitForSeconds{1.f};
  }
  if (auto* t = rewardCountDownText.Get()) t->text = popup::Tr("txt_watch", "Watch");
  co_await engine::WaitForSeconds{1.f};
  engine::Ref<RelaxCornerController> self(this);
  // Queued rather than called, because Refresh() stops the panel's coroutines and this one is
  // still running.
  engine::MainThreadJobQueue::Instance().Enqueue([self] {
    if (auto* p = self.Get()) p->Refresh();
  });
}

// The first callback leads to payment, moved to the main thread's queue since Reward() touches the
// UI and starts as a coroutine. The second pays nothing and just clears the flag.
void RelaxCornerController::ClickWatchAd() {
  if (IsClosing()) return;
  engine::Ref<RelaxCornerController> self(this);
  AdsController::Instance()->ShowVideoReward(
      [self] {
        engine::MainThreadJobQueue::Instance().Enqueue([self] {
          if (auto* p = self.Get()) p->StartCoroutine(p->Reward());
        });
      },
      [self] {
        if (auto* p = self.Get()) p->hasClaimReward = false;
      },
      adsName);
}

engine::Routine RelaxCornerController::Reward() {
  co_await engine::WaitForSeconds{0.15f};
  hasClaimReward = true;
  if (watchAdsBtn) watchAdsBtn->SetActive(false);
  if (buyPackBtn) buyPackBtn->SetActive(false);
  if (waitBtn) waitBtn->SetActive(true);
  // Read before the video is counted, so the count doubles as the index of the next unpaid step:
  // with 3 claimed, packs[3] is step 4. Counting first would skip a step.
  const int index = Claimed();
  if (index < 0 || index >= static_cast<int>(rewardsData.packs.size()) ||
      index >= static_cast<int>(activeElements.size())) {
    engine::Log::Warning("relax corner: no step {} to pay", index + 1);
    co_return;
  }
  const Pack entry = rewardsData.packs[static_cast<std::size_t>(index)];
  GrantStep(entry);
  AdsController::Instance()->OnWatchAdsCompleted(adsName);
  // Follows both the grant and the count, because GrantStep() does not save by itself.
  if (auto* data = DataController::Existing()) data->SaveData(false);
  if (auto* bus = MessageManager::Instance())
    bus->SendMessage(Message(WexelMessageType::OnRelaxProgressChange));
  RewardPanelController::Spawn(entry);
  engine::Ref<RelaxCornerController> self(this);
  // Deferred for the same reason as in VideoCountdown(): Refresh() would stop this coroutine from
  // within.
  engine::MainThreadJobQueue::Instance().Enqueue([self] {
    if (auto* p = self.Get()) p->Refresh();
  });
}

void RelaxCornerController::OnCompletePurchase() {
  // The grant already counted every step, inside the purchase before its marks.
  if (auto* data = DataController::Existing()) data->SaveData(false);
  // The count is full by now, so this ticks the cells and swaps the buttons for the come-back
  // message.
  Refresh();
}

// --- the icon ------------------------------------------------------------------------------

bool RelaxCornerIcon::CanShowRelaxCornerAds() {
  // Stricter than the icon's dot in one respect: it also asks for a finished task, which
  // Evaluate() does not.
  auto* data = DataController::Existing();
  return VideoPossible() && data && data->IsDoneTask("0_1_9");
}

RelaxCornerIcon* RelaxCornerIcon::Spawn(engine::GameObject* parent, engine::Vec2 position) {
  auto* holder = engine::GameObject::Create(kObjectName, parent);
  holder->SetActive(false);
  auto* button = offer::MenuIcon(holder, "Button", "icon_Energy", position);
  // The component sits on the holder while Evaluate() switches the child button. Hiding the icon
  // therefore leaves the holder active, and Watch() can go on to show it later.
  auto* icon = holder->AddComponent<RelaxCornerIcon>();
  icon->icon = button->gameObject();
  popup::Label(icon->icon, "Title", popup::Tr("txt_relax", "Relax"), 28.f, {0.f, -85.f}, {200.f, 40.f});
  auto* dot = ui::MakeImage(icon->icon, "Notification", engine::art::kInterfaceAtlas, "dot_red", {1.f, 1.f},
                            {-10.f, -10.f}, {44.f, 44.f});
  dot->raycastTarget = false;
  icon->notification = dot->gameObject();
  button->onClick.AddListener([] { RelaxCornerIcon::OnClick(); });
  holder->SetActive(true);
  return icon;
}

void RelaxCornerIcon::OnClick() { RelaxCornerController::Spawn(); }

void RelaxCornerIcon::OnLinkClick() {
  // The shop's close may have opened the corner already; one panel is enough.
  if (auto* open = engine::SceneManager::FindObjectOfType<RelaxCornerController>();
      open && !open->IsClosing())
    return;
  // Opens while at least one step is open, so a count of 19 still opens the panel and 20 does not.
  // A direct click on the icon has no such limit.
  if (Claimed() <= RelaxCornerController::kSteps - 1) OnClick();
}

// Looks at the whole hierarchy, so an icon under a hidden parent does not count as seen.
bool RelaxCornerIcon::Shows() const { return icon && icon->activeInHierarchy(); }

void RelaxCornerIcon::Start() {
  Evaluate();
  StartCoroutine(Watch());
}

void RelaxCornerIcon::Evaluate() {
  const bool visible = PlayerLevel() >= kFirstLevel;
  if (icon) icon->SetActive(visible);
  // The dot needs more than a visible icon: a video must be playable now and a step must be left
  // to pay for it.
  if (notification)
    notification->SetActive(visible && VideoPossible() && Claimed() < RelaxCornerController::kSteps);
}

engine::Routine RelaxCornerIcon::Watch() {
  while (true) {
    // Waits before checking because Start() has just evaluated. Polling picks up level, video and
    // count changes within about a second, without a message for each.
    co_await engine::WaitForSeconds{1.f};
    Evaluate();
  }
}

}  // namespace mk
