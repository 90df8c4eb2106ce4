#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Text.h"
#include "ui/Palette.h"

namespace mk {

// The drawn look every popup shares: a canvas over the scene with a dimmed
// backdrop, a panel with a heading ribbon and, when asked, a round close
// button "BtnClose" in its corner. The panel carries the animator with the
// "Appear" and "Disappear" states of the popup convention.
struct PopupView {
  // Popups draw above the screens and the top bar, each new one above the last.
  static constexpr int kSortingOrder = 500;
  static constexpr int kLayers = 100;  // the popups' band of sorting orders
  // One above every popup showing (the band's base when none shows).
  static int NextSortingOrder();

  engine::GameObject* root = nullptr;   // the canvas object, named as the popup
  engine::GameObject* panel = nullptr;  // "Panel"
  engine::ui::Text* heading = nullptr;  // "Panel/Heading"
  engine::ui::Button* close = nullptr;  // "Panel/BtnClose", or null

  // `keep`: the popup survives scene loads (the start-up popups).
  static PopupView Build(std::string name, std::string_view heading, engine::Vec2 panelSize, bool closeButton,
                         bool keep = false);
};

// Short forms for the popups' own contents.
namespace popup {

engine::ui::Text* Label(engine::GameObject* parent, std::string name, std::string text, float size,
                        engine::Vec2 at, engine::Vec2 box, engine::Color color = palette::kInk);
engine::ui::Button* Button(engine::GameObject* parent, std::string name, std::string label,
                           std::string_view sprite, engine::Vec2 at, engine::Vec2 size);
// The round close button every panel shares, "BtnClose" in the parent's top
// right corner (`inset` from it; negative reaches past the corner).
engine::ui::Button* CloseButton(engine::GameObject* parent, engine::Vec2 inset = {20.f, 20.f});
// Puts a currency's icon ("icon_Gem", "icon_gold") at the left of a button
// that shows a price, and moves its label to the right of it.
void CurrencyIcon(engine::GameObject* button, std::string_view icon);
// Calls `action` on `owner` when the button is pressed, unless `owner` is gone.
template <class T>
void Bind(engine::ui::Button* button, T* owner, std::function<void(T&)> action) {
  engine::Ref<T> self(owner);
  button->onClick.AddListener([self, action] {
    if (T* live = self.Get()) action(*live);
  });
}
// The text of a key in the current language, else `fallback`.
std::string Tr(std::string_view key, std::string_view fallback);

}  // namespace popup
}  // namespace mk
