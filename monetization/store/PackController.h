#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/messaging/Message.h"
#include "monetization/store/Pack.h"
#include "monetization/store/PurchaseGrant.h"
#include "platform/Component.h"

namespace engine {
class GameObject;
}

namespace mk {

// The purchase handler of a pack's button or popup: grants the bought pack
// once, reports it, and presents what was granted.
class PackController final : public engine::Component, public IMessageHandle {
 public:
  std::string packId = "com.marigold.kitchen.coinpack1";
  std::string packWhere;
  engine::GameObject* iconNoads = nullptr;
  std::optional<Pack> packData;

  // How the granted pack is presented (the reward panel of the interface
  // shell); the grant never depends on it.
  static void SetRewardPresenter(std::function<void(const Pack&)> presenter);

  void OnClickPurchase();
  void OnCompletePurchase(const PurchasedProduct& product);
  void OnPurchaseFailed(const PurchasedProduct& product, const std::string& failureDescription);
  void OnBuyIapComplete(const PurchasedProduct& product);
  void OnClickClose();
  void SetUpAmountPack(int amount);
  void SetUpIconNoAds();
  // The full grant; false when the purchase was refused.
  bool RewardPurchase(const PurchasedProduct& product);

  void Handle(const Message& message) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::uint64_t completeListener_ = 0;
  std::uint64_t failListener_ = 0;
};

}  // namespace mk
