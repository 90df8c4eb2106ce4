#pragma once

#include <string>
#include <utility>

#include "core/segment/AdPlacements.h"
#include "monetization/AdsController.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace mk {

// One row of the lucky gift's draw: a draw r from 0 to 99 (100 for the
// player's first gift) picks the reward and its amount range.
struct LuckyGiftRow {
  std::string key;       // "Gem", "Coin", "Energy" or the time-skip item
  int min = 1, max = 1;  // both included
  std::string currency;  // earn-log currency, empty for the item
  static LuckyGiftRow For(int r);
};

// The merge screen's lucky gift: a button that offers a reward for a
// rewarded video, for 20 seconds at a time, then rests for the placement's
// cooldown. Its two time stamps survive a restart.
class IngameLuckyGift final : public engine::Component {
 public:
  static constexpr double kShowSeconds = 20;
  static constexpr int kMinLevel = 5;
  static constexpr const char* kFirstGift = "first_lucky_gift";
  static constexpr const char* kActiveKey = "TimeStampIGLGLastActive";
  static constexpr const char* kDeactiveKey = "TimeStampIGLGLastDeactive";

  static IngameLuckyGift* Build(engine::GameObject* parent);

  void OnClickFreeGift();
  void OnRewardGift();
  void OnAdsClose() { hasClaimReward = false; }
  // Grants one drawn gift (the first one ever is the time skip) and returns
  // what it was, as a reward key and amount.
  static std::pair<std::string, int> GrantGift(const std::string& adsName);
  // GrantGift, then the reward panel showing what it was.
  static void GrantAndShowGift(const std::string& adsName);
  // Plays the rewarded video of `gift`'s placement: a paid one calls its
  // OnRewardGift, one closed unpaid its OnAdsClose; a gift destroyed
  // meanwhile hears nothing. Nothing plays without `ads`.
  template <class Gift>
  static void ShowGiftVideo(AdsController* ads, Gift& gift) {
    if (!ads) return;
    engine::Ref<Gift> self(&gift);
    ads->ShowVideoReward(
        [self] {
          if (auto* g = self.Get()) g->OnRewardGift();
        },
        [self] {
          if (auto* g = self.Get()) g->OnAdsClose();
        },
        gift.adsName);
  }
  // One second of the countdown cycle; the coroutine calls it.
  void Step();
  bool Eligible() const;

  std::string adsName = AdPlacements::LuckygiftMap;
  engine::GameObject* goGift = nullptr;
  engine::ui::Text* txtCoolDown = nullptr;
  engine::ui::Image* MaskClock = nullptr;
  double TimeStampIGLGLastActive = 0;
  double TimeStampIGLGLastDeactive = 0;
  bool hasClaimReward = false;
  int state = 0;  // 0 idle, 1 counting down, 2 resting

 protected:
  void Start() override;

 private:
  engine::Routine Loop();
  void Show(bool show);
  void Store(const char* key, double value);
  int cooldown_ = 0;
  bool announced_ = false;
};

}  // namespace mk
