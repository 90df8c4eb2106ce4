/*
 * Builds the common frame of the popups: a canvas above those already open, a dim backdrop, a
 * panel with ribbon and heading, an optional close button and the animator for appearing and
 * disappearing. Build returns the parts, and the caller adds its own panel component, content and
 * button actions. The helpers in `popup` make labels, buttons and price icons in the same style.
 */
#include "ui/popup/PopupView.h"

#include <algorithm>

#include "platform/Animator.h"
#include "platform/AnimatorClip.h"
#include "platform/Localization.h"
#include "platform/Scene.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "ui/ShellArt.h"
#include "ui/cell/DisplayItem.h"

namespace mk {

namespace ui = engine::ui::factory;
using engine::Color;
using engine::Vec2;

int PopupView::NextSortingOrder() {
  // Each popup opened while others show draws above them, however many opened before.
  int order = kSortingOrder;
  for (auto* canvas : engine::SceneManager::FindObjectsOfType<engine::ui::Canvas>()) {
    // Only canvases within the popup band count, so a layer drawn higher does not push popups up.
    // With popups at the base order and base + 3, the next one gets base + 4.
    if (canvas->sortingOrder >= kSortingOrder && canvas->sortingOrder < kSortingOrder + kLayers)
      order = std::max(order, canvas->sortingOrder + 1);
  }
  // Once the last layer of the band is taken, further popups share it instead of rising above the
  // band.
  return std::min(order, kSortingOrder + kLayers - 1);
}

PopupView PopupView::Build(std::string name, std::string_view heading, Vec2 panelSize, bool closeButton,
                           bool keep) {
  EnsureShellArt();
  PopupView view;
  // The order is worked out before the new canvas exists, so the popup does not count itself.
  auto* canvas = ui::MakeCanvas(std::move(name), NextSortingOrder());
  view.root = canvas->gameObject();
  if (keep) engine::SceneManager::DontDestroyOnLoad(view.root);
  // The dim backdrop takes the touches meant for the screen below.
  ui::MakeFill(view.root, "Dim", Color{0.f, 0.f, 0.f, 0.6f});

  auto* panel = ui::MakeImage(view.root, "Panel", engine::art::kInterfaceAtlas, "panel", {0.5f, 0.5f},
                              {0.f, 0.f}, panelSize);
  panel->type = engine::ui::Image::Type::Sliced;
  view.panel = panel->gameObject();
  // The ribbon is 40 narrower than the panel but at most 760 wide: a panel of 860 gets 760, one of
  // 600 gets 560.
  auto* ribbon = ui::MakeImage(view.panel, "Ribbon", engine::art::kInterfaceAtlas, "ribbon", {0.5f, 1.f},
                               {0.f, 10.f}, {std::min(panelSize.x - 40.f, 760.f), 130.f});
  ribbon->type = engine::ui::Image::Type::Sliced;
  ribbon->raycastTarget = false;
  view.heading = ui::MakeText(view.panel, "Heading", std::string(heading), 56.f, {0.5f, 1.f}, {0.f, 0.f},
                              {panelSize.x - 160.f, 110.f}, Color::White());
  view.heading->alignment = engine::ui::TextAnchor::MiddleCenter;
  view.heading->bold = true;
  view.heading->wrap = false;
  // Anchor and box stay as they were made; only the vertical offset changes, from 0 to 12, close
  // to the ribbon's 10.
  view.heading->rectTransform()->Place({0.5f, 1.f}, {0.f, 12.f}, {panelSize.x - 160.f, 110.f});
  if (closeButton) view.close = popup::CloseButton(view.panel);
  auto* animator = view.panel->AddComponent<engine::Animator>();
  // BasePanel::PlayDisappear searches the popup's children for the animator and asks for the state
  // "Disappear" by name, so a renamed state would leave the popup without its closing animation.
  animator->AddState("Appear", engine::AnimatorClip::Appear());
  animator->AddState("Disappear", engine::AnimatorClip::Disappear());
  // Popups animate in real time: some open while the game is paused.
  animator->unscaledTime = true;
  return view;
}

namespace popup {

engine::ui::Text* Label(engine::GameObject* parent, std::string name, std::string text, float size, Vec2 at,
                        Vec2 box, Color color) {
  auto* t = ui::MakeText(parent, std::move(name), std::move(text), size, {0.5f, 0.5f}, at, box, color);
  t->alignment = engine::ui::TextAnchor::MiddleCenter;
  return t;
}

engine::ui::Button* Button(engine::GameObject* parent, std::string name, std::string label,
                           std::string_view sprite, Vec2 at, Vec2 size) {
  return ui::MakeButton(parent, std::move(name), std::move(label), sprite, {0.5f, 0.5f}, at, size);
}

engine::ui::Button* CloseButton(engine::GameObject* parent, Vec2 inset) {
  // Anchored to the parent's top right corner, from which `inset` is measured.
  auto* image = ui::MakeImage(parent, "BtnClose", engine::art::kInterfaceAtlas, "btn_close", {1.f, 1.f},
                              inset, {110.f, 110.f});
  auto* button = image->gameObject()->AddComponent<engine::ui::Button>();
  button->targetGraphic = image;
  return button;
}

void CurrencyIcon(engine::GameObject* button, std::string_view icon) {
  auto* rt = button->GetComponent<engine::ui::RectTransform>();
  if (!rt) return;
  // Sizes follow the button's height: at 120 the icon is 96 square with a margin of 14.4, and the
  // label gives up 110.4 on the icon's side so that its text does not run under it.
  const float height = rt->size().y;
  const float side = height * 0.8f;
  const float margin = height * 0.12f;
  auto* image = ui::MakeImage(button, "Currency", DisplayItem::kIconAtlas, icon, {0.f, 0.5f}, {margin, 0.f},
                              {side, side});
  image->preserveAspect = true;
  image->raycastTarget = false;
  if (auto* label = button->GetComponentInChildren<engine::ui::Text>(true))
    label->rectTransform()->Stretch(margin + side, 0.f, margin, 0.f);
}

// Translates once, for the language current at the call; a text that must follow later changes
// needs LocalizedText.
std::string Tr(std::string_view key, std::string_view fallback) {
  return engine::Localization::Current().Translate(key, fallback);
}

}  // namespace popup
}  // namespace mk
