#pragma once

#include <string>

#include "core/segment/AdPlacements.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace mk::restaurant {

// The gift bubble over a character of the restaurant: every 10 s it shows
// while the placement may show a rewarded video, one is ready and the player
// is past level 4; a tap plays the video, and its reward is a lucky gift.
class CharacterGift final : public engine::Component {
 public:
  static constexpr const char* kDefaultAdsName = AdPlacements::LuckygiftMap;
  static constexpr float kCheckSeconds = 10.f;
  static constexpr int kMinLevel = 5;

  // The bubble "giftPopUp" above `character`, with this component on the character.
  static CharacterGift* Attach(engine::GameObject* character);

  std::string adsName = kDefaultAdsName;
  engine::GameObject* giftPopUp = nullptr;
  engine::Vec2 originGiftScale{1.f, 1.f};
  bool hasClaimReward = false;

  bool Eligible() const;
  // One of the 10-second decisions: show (with its pop) or hide the bubble.
  void Check();
  void OnClickFreeGift();
  void OnRewardGift();
  void OnAdsClose() { hasClaimReward = false; }

 protected:
  void Start() override;

 private:
  engine::Routine Loop();
  void Pop();
  bool announced_ = false;
};

}  // namespace mk::restaurant
