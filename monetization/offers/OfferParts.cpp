/*
 * Builds the pieces the offer screens have in common: a working buy button, a centred row of
 * reward cells and a bare menu icon. Each helper creates its objects under a given parent; placing
 * and, for the menu icon, the click handler are the caller's part.
 */
#include "monetization/offers/OfferParts.h"

#include <fmt/format.h>

#include "monetization/store/Pack.h"
#include "monetization/store/PackController.h"
#include "monetization/store/WexelIAPButton.h"
#include "platform/GameObject.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/popup/PopupView.h"
#include "ui/reward/RewardPanelController.h"

namespace mk::offer {

namespace ui = engine::ui::factory;

PackController* StoreButton(engine::GameObject* host, const std::string& productId, const std::string& where,
                            engine::Vec2 at, engine::Vec2 size) {
  host->SetActive(false);
  // An unknown product still gets its button, with a dash for the price; a price of 4.9 reads
  // "$4.90".
  const auto pack = IAPPackHelper::GetPack(productId);
  auto* button =
      popup::Button(host, "BtnBuy", pack ? fmt::format("${:.2f}", pack->Price) : "—", "btn_green", at, size);
  auto* iap = button->gameObject()->AddComponent<WexelIAPButton>();
  iap->productId = productId;
  iap->priceTextTMP = button->gameObject()->GetComponentInChildren<engine::ui::Text>(true);
  auto* controller = host->AddComponent<PackController>();
  controller->packId = productId;
  controller->packWhere = where;
  // The host ends up active whatever it was before, so a caller that wants it hidden must hide it
  // after this call.
  host->SetActive(true);
  return controller;
}

void ContentsRow(engine::GameObject* parent, const std::vector<KeyValue>& items, engine::Vec2 at,
                 float spacing) {
  // Four items with a spacing of 100 stand at -150, -50, 50 and 150 from `at.x`. An empty list
  // creates nothing.
  const float first = -spacing * (static_cast<float>(items.size()) - 1.f) / 2.f;
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* cell = RewardElement::Spawn(items[i], parent);
    cell->DissableEffect();
    if (auto* rect = cell->gameObject()->GetComponent<engine::ui::RectTransform>()) {
      rect->SetAnchoredPosition({at.x + first + spacing * static_cast<float>(i), at.y});
    }
  }
}

engine::ui::Button* MenuIcon(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                             engine::Vec2 position) {
  auto* image =
      ui::MakeImage(parent, name, engine::art::kItemAtlas, sprite, {0.5f, 0.5f}, position, {130.f, 130.f});
  image->preserveAspect = true;
  // The button shares the image's object, so hiding or scaling that object affects both.
  auto* button = image->gameObject()->AddComponent<engine::ui::Button>();
  button->targetGraphic = image;
  return button;
}

}  // namespace mk::offer
