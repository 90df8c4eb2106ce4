#pragma once

#include <string>
#include <vector>

#include "core/data/KeyValue.h"
#include "core/segment/AdPlacements.h"
#include "monetization/store/Pack.h"
#include "monetization/store/StoreTableKeys.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "ui/popup/BasePanel.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace mk {

// One step of the relax corner's ladder.
class RelaxRewardElement final : public engine::Component {
 public:
  engine::GameObject* tickIcon = nullptr;
  engine::Ref<engine::ui::Text> rewardAmount, indexText;
  engine::Ref<engine::ui::Image> indexBackground;
  int step = 0;  // from 1

  void Init(const Pack& entry, int claimed);
};

// The relax corner: a ladder of rewards paid with videos ("Ad_Relax"), one
// step per video, and a store offer that buys every remaining step at once.
// The progress is the placement's daily video count.
class RelaxCornerController final : public BasePanel {
 public:
  static constexpr const char* kObjectName = "RelaxCornerPanel";
  static constexpr const char* adsName = AdPlacements::Relax;
  static constexpr const char* packName = "name_relaxcorneroffer";
  static constexpr const char* kProductId = "com.marigold.kitchen.relaxcorneroffer";
  static constexpr const RecordTableKey<Packs>& kTableKey = TableKeys::relax_corner;
  static constexpr int kSteps = 20;
  static inline const std::vector<std::string> packIds = {"com.marigold.kitchen.newstarter1",
                                                          "com.marigold.kitchen.newstarter2"};

  Packs rewardsData;
  bool hasClaimReward = false;
  std::vector<RelaxRewardElement*> activeElements;
  engine::GameObject *watchAdsBtn = nullptr, *waitBtn = nullptr, *buyPackBtn = nullptr,
                     *comebackLateMessage = nullptr, *starterPack = nullptr;
  engine::Ref<engine::ui::Text> countDownText, rewardCountDownText;
  engine::Ref<engine::ui::Image> progressBar;
  float originWidth = 0;

  static Packs Ladder();
  static int CurrentRewardIndex();
  // The first items of the steps from `claimed` on, summed per key in order of first appearance.
  static std::vector<KeyValue> RemainingSum(const Packs& ladder, int claimed);
  // The buy-all pack for the stored progress.
  static std::optional<Pack> BuyAllPack();
  // Grants one step's items with the relax corner's earn reports.
  static void GrantStep(const Pack& entry);
  // Registers the buy-all product with the purchase grant.
  static void RegisterBuyAll();
  // The starter offer shown inside the panel: -1 when none is for sale, else 0 or 1.
  static int StarterChoice();

  static RelaxCornerController* Spawn();
  void ClickWatchAd();
  void OnCompletePurchase();
  void OnClickClose() override { Close(); }
  void Refresh();

 protected:
  void Start() override;

 private:
  void SetButtons();
  void InitSteps();
  engine::Routine DailyCountdown();
  engine::Routine VideoCountdown();
  engine::Routine Reward();
  float BarWidth() const;
};

// The menu icon of the relax corner, with a dot when a video can be watched.
class RelaxCornerIcon final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "RelaxCornerIcon";
  static constexpr int kFirstLevel = 5;  // the icon shows from this level on
  engine::GameObject* icon = nullptr;
  engine::GameObject* notification = nullptr;

  static bool CanShowRelaxCornerAds();
  static RelaxCornerIcon* Spawn(engine::GameObject* parent, engine::Vec2 position);
  static void OnClick();
  static void OnLinkClick();
  // Whether the player sees the icon (an icon below its level is hidden).
  bool Shows() const;

 protected:
  void Start() override;

 private:
  engine::Routine Watch();
  void Evaluate();
};

}  // namespace mk
