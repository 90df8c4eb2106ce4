#pragma once

#include <string>

#include "monetization/store/PurchaseGrant.h"
#include "platform/Object.h"
#include "platform/Singleton.h"
#include "platform/ui/Text.h"

namespace engine {
class GameObject;
}

namespace mk {

// The one full-screen purchase status overlay of the run: "Processing" while
// the store works, hidden on success, "Failed" with the reason on failure,
// which closes itself after 4 s or on a double tap.
class IAPTransactionStatus final : public engine::PersistentSingleton<IAPTransactionStatus> {
 public:
  static constexpr double kAutoCloseSeconds = 4.0;
  static constexpr double kDoubleTapSeconds = 0.25;

  engine::Ref<engine::ui::Text> transactionStatus;
  engine::Ref<engine::ui::Text> buyStatus;
  engine::GameObject* panel = nullptr;
  bool autoClose = false;
  double timeStamp = 0;
  double clickTimeStamp = -1;

  // Builds the overlay (hidden) as a kept object.
  static IAPTransactionStatus* Build();

  static void OpenTransactionOverlay();
  static void ShowStatus(bool isSuccess, const PurchasedProduct* product,
                         const std::string& failureDescription);

  void OnPress();

 protected:
  void Update() override;

 private:
  void Hide();
};

}  // namespace mk
