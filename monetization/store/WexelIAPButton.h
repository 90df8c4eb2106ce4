#pragma once

#include <string>

#include "monetization/store/PurchaseGrant.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"

namespace mk {

// A store button: buys its product when clicked (Purchase) or restores earlier
// purchases (Restore), and fills its optional title, description and price
// texts from the store's product description.
class WexelIAPButton final : public engine::Component {
 public:
  enum class ButtonType { Purchase, Restore };

  std::string productId;
  ButtonType buttonType = ButtonType::Purchase;
  engine::Ref<engine::ui::Text> titleTextTMP;
  engine::Ref<engine::ui::Text> descriptionTextTMP;
  engine::Ref<engine::ui::Text> priceTextTMP;

  engine::ui::UiEvent<const PurchasedProduct&> onPurchaseComplete;
  engine::ui::UiEvent<const PurchasedProduct&, const std::string&> onPurchaseFailed;

  void UpdateText();
  void PurchaseProduct();
  void Restore();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

// Binds a store button to a catalogue pack by its name.
class CustomPack final : public engine::Component {
 public:
  std::string packName;
  bool autoSetupPack = false;
  engine::Ref<WexelIAPButton> iapButton;

  void SetupPack(const std::string& name);

 protected:
  void OnEnable() override;
};

// Shows a product's store price (untrimmed) once the store is open.
class TMPPrice final : public engine::Component {
 public:
  std::string productId;
  engine::Ref<engine::ui::Text> priceText;

 protected:
  void OnEnable() override;
};

}  // namespace mk
