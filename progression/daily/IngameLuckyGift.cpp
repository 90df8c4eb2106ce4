/*
 * Offers a gift button for a limited time, rests it for the ad placement's cooldown, and grants a
 * random reward. A coroutine calls Step about once a second to move between state 0 (free to
 * appear), 1 (showing) and 2 (resting). The start of each showing and resting period is kept in
 * the preferences, which lets Start pick up the right phase after a restart. A click begins the
 * rest before the video is requested, and once hasClaimReward is set Step keeps the button hidden.
 */
#include "progression/daily/IngameLuckyGift.h"

#include <fmt/format.h>

#include "core/config/FirebaseServiceController.h"
#include "core/rewards/RewardGrantHelper.h"
#include "core/store/DataController.h"
#include "core/util/ToolHelper.h"
#include "monetization/AdsController.h"
#include "monetization/store/Pack.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/UiFactory.h"
#include "ui/reward/RewardPanelController.h"

namespace mk {

namespace {
namespace ui = engine::ui::factory;
double Now() { return ToolHelper::ConvertToUnixTimeNow(); }
}  // namespace

// Splits the roll into bands: below 15 gems, 15 to 54 coins, 55 to 94 energy, and 95 upwards the
// single item. A roll of 20 therefore gives 80 to 119 coins.
LuckyGiftRow LuckyGiftRow::For(int r) {
  if (r < 15) return {"Gem", 3, 5, "gem"};
  if (r < 55) return {"Coin", 80, 119, "coin"};
  if (r >= 95) return {"209_4_1", 1, 1, ""};
  return {"Energy", 18, 22, "energy"};
}

IngameLuckyGift* IngameLuckyGift::Build(engine::GameObject* parent) {
  auto* holder = engine::ui::RectTransform::Create("IngameLuckyGift", parent);
  holder->Place({1.f, 0.5f}, {-20.f, 80.f}, {150.f, 170.f});
  auto* gift = holder->gameObject()->AddComponent<IngameLuckyGift>();
  auto* button = ui::MakeButton(holder->gameObject(), "goGift", "", "btn_blue", {0.5f, 0.5f}, {0.f, 0.f},
                                {140.f, 160.f});
  ui::MakeImage(button->gameObject(), "Icon", engine::art::kInterfaceAtlas, "chest", {0.5f, 0.5f},
                {0.f, 14.f}, {100.f, 100.f});
  gift->MaskClock = ui::MakeImage(button->gameObject(), "MaskClock", engine::art::kInterfaceAtlas, "spark",
                                  {0.5f, 0.5f}, {0.f, 14.f}, {120.f, 120.f});
  gift->MaskClock->type = engine::ui::Image::Type::Filled;
  gift->MaskClock->color = engine::Color{1.f, 1.f, 1.f, 0.45f};
  gift->txtCoolDown = ui::MakeText(button->gameObject(), "txtCoolDown", "", 34.f, {0.5f, 0.f}, {0.f, 8.f},
                                   {120.f, 40.f}, engine::Color::White());
  // The listener holds a reference it checks on each click, so a click arriving after the gift is
  // gone does nothing.
  engine::Ref<IngameLuckyGift> self(gift);
  button->onClick.AddListener([self] {
    if (auto* g = self.Get()) g->OnClickFreeGift();
  });
  gift->goGift = button->gameObject();
  // Only the child button is switched off. The holder carrying this component stays active, so
  // Loop can bring the button back.
  gift->goGift->SetActive(false);
  return gift;
}

void IngameLuckyGift::Start() {
  // The cooldown has to be known before the stored stamps are judged, since the resting check
  // below compares against it.
  if (auto* ads = AdsController::Instance()) cooldown_ = ads->GetAdsSettingByName(adsName).adsCooldown;
  auto& prefs = engine::PreferenceStore::Current();
  const auto read = [&](const char* key) {
    try {
      return std::stod(prefs.GetString(key, "0"));
    } catch (const std::exception&) {
      return 0.0;
    }
  };
  const double now = Now();
  if (prefs.HasKey(kActiveKey)) {
    TimeStampIGLGLastActive = read(kActiveKey);
    if (now - TimeStampIGLGLastActive < kShowSeconds) state = 1;
  }
  if (prefs.HasKey(kDeactiveKey)) {
    // Checked second so that resting wins: a gift clicked soon after it appeared leaves both
    // stamps recent, and it must not show again yet.
    TimeStampIGLGLastDeactive = read(kDeactiveKey);
    if (now - TimeStampIGLGLastDeactive < cooldown_) state = 2;
  }
  StartCoroutine(Loop());
}

engine::Routine IngameLuckyGift::Loop() {
  for (;;) {
    co_await engine::WaitForSeconds{1.f};
    Step();
  }
}

bool IngameLuckyGift::Eligible() const {
  auto* ads = AdsController::Instance();
  auto* data = DataController::Existing();
  return ads && data && ads->CanShowAds(adsName) && ads->IsRewardVideoAdsReady() &&
         data->Level() >= kMinLevel;
}

void IngameLuckyGift::Show(bool show) {
  if (goGift && goGift->activeSelf() != show) goGift->SetActive(show);
}

void IngameLuckyGift::Store(const char* key, double value) {
  auto& prefs = engine::PreferenceStore::Current();
  // fmt writes a double in the shortest form that parses back to the same value, so the stod in
  // Start recovers the stamp exactly.
  prefs.SetString(key, fmt::format("{}", value));
  prefs.Save();
}

void IngameLuckyGift::Step() {
  // Being ineligible hides the button but leaves state and stamps alone, so a showing period keeps
  // running out meanwhile. Clearing announced_ lets the next appearance be logged again.
  if (!Eligible() || hasClaimReward) {
    Show(false);
    announced_ = false;
    return;
  }
  const double now = Now();
  // There is no return here: the fresh state 1 is handled below in the same step, so the button
  // appears at once.
  if (state == 0) {
    state = 1;
    TimeStampIGLGLastActive = now;
    Store(kActiveKey, now);
  }
  if (state == 1) {
    // One "ad show" per appearance, not one a second.
    if (!announced_) FirebaseServiceController::Instance()->LogAdsShow(adsName);
    announced_ = true;
    // The cast drops the fraction, so 0.4 seconds left already reads as 0 and ends the showing.
    const int remaining = static_cast<int>(kShowSeconds - (now - TimeStampIGLGLastActive));
    if (MaskClock) MaskClock->fillAmount = static_cast<float>(1.0 - remaining / kShowSeconds);
    if (txtCoolDown) txtCoolDown->text = std::to_string(std::max(remaining, 0));
    if (remaining <= 0) {
      // Falls through to the resting code, which hides the button in this same step.
      state = 2;
      TimeStampIGLGLastDeactive = now;
      Store(kDeactiveKey, now);
    } else {
      Show(true);
      return;
    }
  }
  // Resting: away until the placement's cooldown has passed since it went.
  Show(false);
  announced_ = false;
  if (now - TimeStampIGLGLastDeactive >= cooldown_) state = 0;
}

// The cooldown counts from the click, whether or not the video ends in a reward.
void IngameLuckyGift::OnClickFreeGift() {
  Show(false);
  TimeStampIGLGLastDeactive = Now();
  Store(kDeactiveKey, TimeStampIGLGLastDeactive);
  state = 2;
  ShowGiftVideo(AdsController::Instance(), *this);
}

void IngameLuckyGift::OnRewardGift() {
  hasClaimReward = true;
  GrantAndShowGift(adsName);
}

// The pack is built from the pair GrantGift returns, so the panel shows the amount that was really
// drawn.
void IngameLuckyGift::GrantAndShowGift(const std::string& adsName) {
  const auto [key, amount] = GrantGift(adsName);
  Pack pack;
  pack.Items = {{key, std::to_string(amount)}};
  RewardPanelController::Spawn(pack);
}

std::pair<std::string, int> IngameLuckyGift::GrantGift(const std::string& adsName) {
  auto& prefs = engine::PreferenceStore::Current();
  int r = engine::Random::Range(0, 100);
  if (prefs.GetInt(kFirstGift, 0) == 0) {
    prefs.SetInt(kFirstGift, 1);
    // The first gift ignores the roll: 100 lies in the top band of LuckyGiftRow::For, which
    // guarantees the item.
    r = 100;
  }
  const auto row = LuckyGiftRow::For(r);
  // The upper bound is exclusive, hence the + 1: coins can reach 119, and the item row's 1 to 1
  // yields exactly 1.
  const int amount = engine::Random::Range(row.min, row.max + 1);
  RewardGrantOptions options;
  options.EnergyAnnounces = false;
  options.ValueItems = RewardGrantOptions::Values::Drop;
  options.EarnLog = {{"coin", adsName}, {"gem", adsName}, {"energy", adsName}};
  // The grant does not save by itself; the one SaveData below runs after both the reward and the
  // ad completion have been applied.
  options.Save = RewardGrantOptions::SaveMode::None;
  RewardGrantHelper::GrantRewards({RewardEntry(row.key, amount)}, options);
  if (auto* ads = AdsController::Instance()) ads->OnWatchAdsCompleted(adsName);
  DataController::Instance()->SaveData(false);
  prefs.Save();
  return {row.key, amount};
}

}  // namespace mk
