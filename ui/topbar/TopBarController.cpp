/*
 * Keeps the top bar's counters in step with the save and flies tokens into them when something is
 * earned. Start, Update, UpdateStatus and the subscribed messages all lead to Refresh, which reads
 * the balances and writes the texts. The earn effects go through Effect, which spawns the tokens
 * and may call AnimateCounter; that notes in counterBusyUntil_ how long the text belongs to the
 * count-up, and an unforced Refresh leaves the counter alone until then. The click handlers test
 * their conditions first, open a popup through a service and then set showPopup on the data store.
 */
#include "ui/topbar/TopBarController.h"

#include <algorithm>
#include <charconv>

#include "core/audio/AudioController.h"
#include "core/messaging/MessageManager.h"
#include "core/registry/ResourceHelper.h"
#include "core/segment/AdPlacements.h"
#include "core/services/AdsService.h"
#include "core/services/HubServices.h"
#include "core/startup/GameSceneParts.h"
#include "core/store/DataController.h"
#include "platform/Application.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SplinePath.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/popup/PopupView.h"

namespace mk {
namespace {

using engine::Vec2;

// Start overwrites this, so the bar started last wins. OnDestroy does not reset it, so Current
// relies on the Ref to answer null.
engine::Ref<TopBarController>& CurrentRef() {
  static engine::Ref<TopBarController> current;
  return current;
}

// Null unless the store exists and has its game data, so callers need one test before they read a
// balance.
DataController* Data() {
  auto* data = DataController::Existing();
  return data && data->gameData ? data : nullptr;
}

// Share of the current level's required orders that are done, 0..1.
float LevelProgress(DataController& data) {
  const auto* level = data.GetPlayerLevelData(data.Level());
  // An unknown level or one without required orders counts as 0, not as complete: this avoids a
  // division by zero and keeps the level-up glow off.
  if (!level || level->TaskRequire.empty()) return 0.f;
  int done = 0;
  for (const auto& id : level->TaskRequire) done += data.IsDoneTask(id) ? 1 : 0;
  // With 3 of 4 orders done this is 0.75; with all done it is a number divided by itself, so
  // exactly 1.
  return static_cast<float>(done) / static_cast<float>(level->TaskRequire.size());
}

void Play(const char* sound) {
  if (auto* audio = AudioController::Instance()) audio->PlaySoundGamePlay(sound);
}

// Accepts the text only if all of it is one number that fits an int: "120" gives 120, while "",
// "1:30" and "12k" give nothing.
std::optional<int> ParseInt(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A missing target gives a default Vec2 instead of a crash, so an effect still runs when its
// counter object was not wired.
Vec2 PositionOf(const engine::Ref<engine::GameObject>& ref) {
  auto* go = ref.Get();
  return go ? go->transform().position() : Vec2{};
}

// Seconds before a count-up begins. It is used both for the tween's delay and for the busy time,
// which must agree or Refresh would write over the count.
constexpr float kCounterDelay = 0.8f;

}  // namespace

TopBarController* TopBarController::Current() { return CurrentRef().Get(); }

TopBarController& TopBarController::InScene() {
  return GameSceneParts::Need(engine::SceneManager::FindObjectOfType<TopBarController>(),
                              "top bar (TopBarController)");
}

void TopBarController::Start() {
  CurrentRef() = this;
  if (auto* registry = ResourceHelper::Existing()) registry->topBarController = gameObject();
  // The tokens get a layer of their own, so FlyingTokens can count its children.
  tokenLayer_ = engine::GameObject::Create("Tokens", gameObject());
  tokenLayer_->AddComponent<engine::ui::RectTransform>()->Stretch();
  timeStamp = engine::Time::time();
  notiTimeStamp = engine::Time::time();
  // Forced, because unlimitedShown_ starts false: an unforced refresh would see no change and
  // leave the energy icon and plus button unset when energy is limited.
  Refresh(true);
  if (auto* bus = MessageManager::Instance()) {
    bus->AddSubcriber(WexelMessageType::OnDataChange, this);
    bus->AddSubcriber(WexelMessageType::OnGainExp, this);
  }
  // The time stamp was set just above, so without this call the dot would wait 30 seconds for its
  // first check.
  CheckNotification();
}

// Takes back both subscriptions made in Start, since the bus was handed this object itself.
void TopBarController::OnDestroy() {
  if (auto* bus = MessageManager::Instance()) {
    bus->RemoveSubcriber(WexelMessageType::OnDataChange, this);
    bus->RemoveSubcriber(WexelMessageType::OnGainExp, this);
  }
}

void TopBarController::Handle(const Message& message) {
  // A counter that is counting up to its balance after an earn effect keeps counting.
  Refresh(false);
  if (message.type != WexelMessageType::OnGainExp) return;
  auto* data = Data();
  // Without a data store the plain collecting sound is played.
  Play(data && data->CanLevelUp() ? "sfx_lv_up_available" : "sfx_collect_experience");
}

// Forced, so the balance is written even into a counter that is counting up.
void TopBarController::UpdateStatus() { Refresh(true); }

void TopBarController::Update() {
  // The counters follow the save every frame; a counter that is counting up
  // after an earn effect is left to its animation.
  Refresh(false);
  // The dot depends on whether an ad is ready, which no message handled here reports, so it is
  // polled every 30 seconds.
  if (engine::Time::time() - notiTimeStamp > 30.0) {
    notiTimeStamp = engine::Time::time();
    CheckNotification();
  }
}

engine::ui::Text* TopBarController::TextOf(Counter counter) const {
  switch (counter) {
    case Counter::Gold:
      return goldText;
    case Counter::Ruby:
      return rubyText;
    case Counter::Energy:
      return energyText;
  }
  return nullptr;
}

int TopBarController::BalanceOf(Counter counter) const {
  auto* data = Data();
  if (!data) return 0;
  switch (counter) {
    case Counter::Gold:
      return data->Gold();
    case Counter::Ruby:
      return data->Gem();
    case Counter::Energy:
      return data->Energy();
  }
  return 0;
}

// Without game data the texts stay as they are. With `force` the busy times are ignored and the
// energy icon is set again.
void TopBarController::Refresh(bool force) {
  auto* data = Data();
  if (!data) return;
  const double now = engine::Time::time();
  // A gold effect at time 10 keeps the counter busy until 10 + 0.8 + 0.5 = 11.3; unforced
  // refreshes before that skip it, and the first one from then on writes the balance.
  const auto busy = [&](Counter c) { return !force && counterBusyUntil_[static_cast<int>(c)] > now; };
  if (levelText) levelText->text = std::to_string(data->Level());
  if (goldText && !busy(Counter::Gold)) goldText->text = std::to_string(data->Gold());
  if (rubyText && !busy(Counter::Ruby)) rubyText->text = std::to_string(data->Gem());
  const float fill = LevelProgress(*data);
  if (TaskLevelProgress) TaskLevelProgress->fillAmount = fill;
  // The exact comparison works because a full level divides two equal numbers.
  if (auto* glow = effCanLevelUp.Get()) glow->SetActive(fill == 1.f);

  // One status serves the text, the countdown and the icon, so they agree within a frame.
  const EnergyStatus status = EnergyService::Status(*data, EnergyService::Now());
  // Unlimited energy overrides a running count-up, because the counter then shows a time that has
  // to keep moving.
  if (energyText && (status.unlimited || !busy(Counter::Energy)))
    energyText->text = EnergyService::CounterText(status);
  if (energyCountDownText) {
    energyCountDownText->gameObject()->SetActive(status.countdownShown && !status.unlimited);
    energyCountDownText->text = EnergyService::CountdownText(status);
  }
  // The sprite and the plus button are touched only when the state changes, not on every frame.
  if (force || status.unlimited != unlimitedShown_) {
    unlimitedShown_ = status.unlimited;
    // Entry 0 is the normal icon and entry 1 the unlimited one; with fewer than two the icon is
    // left as it is.
    if (energyIcon && imageEneryIcons.size() >= 2) {
      energyIcon->SetSprite(engine::art::kItemAtlas, imageEneryIcons[status.unlimited ? 1 : 0]);
    }
    if (auto* plus = buyEnergyIcon.Get()) plus->SetActive(!status.unlimited);
  }
}

void TopBarController::CheckNotification() {
  auto* dot = gemNotification.Get();
  if (!dot) return;
  auto* data = Data();
  auto& ads = Service<AdsService>::Get();
  // A preference never written counts as 1, so the dot can show until the shop is first opened.
  // Level above 4 matches kShopLevel, so it does not point at a button that still refuses the
  // click.
  const bool show = engine::PreferenceStore::Current().GetInt(SHOULD_SHOW_TOP_NOTIFICATION, 1) == 1 &&
                    ads.CanShowAds(AdPlacements::Gem) && ads.IsRewardVideoAdsReady() && data &&
                    data->Level() > 4;
  dot->SetActive(show);
}

void TopBarController::OnClickEnergyBtn() {
  auto* data = Data();
  // Unlimited energy blocks the shop here just as Refresh hides the plus button.
  if (!data || data->Level() < kEnergyButtonLevel || data->UnlimitedEnergyDuration() > 0) return;
  Service<StorePopupService>::Get().OpenEnergyShop();
  data->showPopup = true;
}

void TopBarController::OnClickLevelBtn() {
  auto* data = Data();
  // The hook is optional, and calling an empty std::function would throw, so it is tested first.
  if (!data || (decorationSkinPanelOpen && decorationSkinPanelOpen())) return;
  Service<LevelPanelService>::Get().OpenLevelPanel();
  data->showPopup = true;
}

void TopBarController::OnClickCashExchange() {
  auto* data = Data();
  if (!data) return;
  Service<StorePopupService>::Get().OpenCashExchange();
  data->showPopup = true;
}

void TopBarController::OnClickOpenShop(const std::string& focusRegion, bool isShowByMM) {
  auto* data = Data();
  if (!data || data->Level() < kShopLevel) return;
  // Stored before CheckNotification below, so the dot goes out with this same click.
  engine::PreferenceStore::Current().SetInt(SHOULD_SHOW_TOP_NOTIFICATION, 0);
  Service<StorePopupService>::Get().OpenShop(focusRegion, isShowByMM);
  CheckNotification();
  data->showPopup = true;
}

Vec2 TopBarController::GoldTarget() const { return PositionOf(tfGold); }
Vec2 TopBarController::RubyTarget() const { return PositionOf(tfRuby); }
Vec2 TopBarController::EnergyTarget() const { return PositionOf(tfEnergy); }
Vec2 TopBarController::LevelTarget() const { return PositionOf(tfLevel); }

void TopBarController::SpawnEarnGoldEffect(Vec2 spawnPos, int amount) {
  Play("sfx_collect_coins");
  Effect(Counter::Gold, spawnPos, GoldTarget(), amount, "icon_gold", true);
}
void TopBarController::SpawnEarnGoldEffect(Vec2 spawnPos, Vec2 desPos, int amount) {
  Effect(Counter::Gold, spawnPos, desPos, amount, "icon_gold", true);
}
void TopBarController::SpawnEarnRubyEffect(Vec2 spawnPos, int amount) {
  Play("sfx_collect_gems");
  Effect(Counter::Ruby, spawnPos, RubyTarget(), amount, "icon_Gem", true);
}
void TopBarController::SpawnEarnRubyEffect(Vec2 spawnPos, Vec2 desPos, int amount) {
  Effect(Counter::Ruby, spawnPos, desPos, amount, "icon_Gem", true);
}
void TopBarController::SpawnEarnEnergyEffect(Vec2 spawnPos, int amount) {
  Play("sfx_collect_energy");
  SpawnEarnEnergyEffect(spawnPos, EnergyTarget(), amount);
}
void TopBarController::SpawnEarnEnergyEffect(Vec2 spawnPos, Vec2 desPos, int amount) {
  auto* data = Data();
  // While unlimited energy runs the counter shows its time, not a number to count.
  Effect(Counter::Energy, spawnPos, desPos, amount, "icon_Energy", !(data && data->IsUnlimitedEnergy()));
}
void TopBarController::SpawnEarnUnlimitedEnergyEffect(Vec2 spawnPos, int amount) {
  // Tested before the sound, so that an empty reward stays silent.
  if (amount <= 0) return;
  Play("sfx_collect_energy");
  SpawnEarnUnlimitedEnergyEffect(spawnPos, EnergyTarget(), amount);
}
void TopBarController::SpawnEarnUnlimitedEnergyEffect(Vec2 spawnPos, Vec2 desPos, int amount) {
  if (amount <= 0) return;
  // Does not animate, because the counter shows the remaining time and has no number to count.
  Effect(Counter::Energy, spawnPos, desPos, amount, "icon_UnlimitedEnergy", false);
}

// Each token has one spline object in the layer, destroyed when its flight ends. Before Start
// there is no layer and the answer is 0.
int TopBarController::FlyingTokens() const { return tokenLayer_ ? tokenLayer_->ChildCount() : 0; }

void TopBarController::Effect(Counter counter, Vec2 from, Vec2 to, int amount, const char* tokenIcon,
                              bool animate) {
  namespace ui = engine::ui::factory;
  // An amount of 3 sends 3 tokens and 200 sends 5. Zero or less sends none, though the counter may
  // still animate.
  const int tokens = std::min(amount, 5);
  for (int i = 0; i < tokens && tokenLayer_; ++i) {
    // Each token rides its own bent path from the start to the counter.
    auto* spline = engine::GameObject::Create("spline", tokenLayer_);
    auto* path = spline->AddComponent<engine::SplinePath>();
    path->AddAnchor(from);
    path->AddAnchor(to);
    // Random sideways tangents in steps of 20 spread the tokens out, so they do not all follow one
    // line.
    path->SetInTangent(0, {static_cast<float>(engine::Random::Range(0, 11)) * 20.f, 0.f});
    path->SetInTangent(1, {static_cast<float>(engine::Random::Range(0, 12)) * 20.f, 0.f});
    auto* token = ui::MakeImage(spline, "Token", engine::art::kItemAtlas, tokenIcon, {0.5f, 0.5f}, {0.f, 0.f},
                                {90.f, 90.f});
    // Keeps a flying token from catching taps meant for the buttons beneath it.
    token->raycastTarget = false;
    token->transform().SetPosition(from);
    // The spline can be destroyed before the flight ends, so the callback holds a Ref and checks
    // it.
    engine::Ref<engine::GameObject> splineRef(spline);
    // Each token takes 0.1 longer than the one before, from 1.0 to 1.4, so they land one after
    // another.
    engine::Tween::FollowSpline(token->transform(), *path, 1.f + 0.1f * static_cast<float>(i))
        .SetEase(engine::Ease::InOutStrong)
        .SetUpdate(false)
        .OnComplete([splineRef] {
          if (auto* s = splineRef.Get()) engine::Destroy(s);
        });
  }
  if (animate) AnimateCounter(counter);
}

// Counts from the number on screen to the balance in the save, so the reward must already be
// granted: with "100" shown and a balance of 150 it runs from 100 to 150. If a refresh came
// between the grant and the effect, the text already shows 150 and there is nothing to count.
void TopBarController::AnimateCounter(Counter counter) {
  engine::ui::Text* text = TextOf(counter);
  if (!text) return;
  const auto from = ParseInt(text->text);
  // A text that is not a plain number, such as an empty one, gets no count-up and no busy time;
  // the next Refresh simply writes it.
  if (!from) return;
  const int to = BalanceOf(counter);
  constexpr float kDuration = 0.5f;
  const float duration = counter == Counter::Energy ? 0.51f : kDuration;
  // Covers the delay and the count itself, after which Refresh takes the text over again.
  counterBusyUntil_[static_cast<int>(counter)] = engine::Time::time() + kCounterDelay + duration;
  engine::Ref<engine::ui::Text> textRef(text);
  engine::Tween::Value<int>(*from, to, duration,
                            [textRef](int v) {
                              if (auto* t = textRef.Get()) t->text = std::to_string(v);
                            })
      .SetDelay(kCounterDelay)
      .SetUpdate(false)
      .SetTarget(text);
}

}  // namespace mk
