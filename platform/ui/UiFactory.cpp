/*
 * Builds ready-made interface objects: each helper creates a game object under the given parent,
 * adds and sets up its components, and returns the main one for further changes. MakeButton is put
 * together from MakeImage and MakeText, so a change to either also reaches buttons.
 */
#include "platform/ui/UiFactory.h"

#include "platform/art/DrawnArt.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine::ui::factory {

Canvas* MakeCanvas(std::string name, int sortingOrder, float match, GameObject* parent) {
  GameObject* go = GameObject::Create(std::move(name), parent);
  go->AddComponent<RectTransform>();
  auto* scaler = go->AddComponent<CanvasScaler>();
  scaler->matchWidthOrHeight = match;
  go->AddComponent<GraphicRaycaster>();
  auto* canvas = go->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  return canvas;
}

Image* MakeImage(GameObject* parent, std::string name, std::string_view atlas, std::string_view sprite,
                 Vec2 anchor, Vec2 position, Vec2 size) {
  RectTransform* rt = RectTransform::Create(std::move(name), parent);
  rt->Place(anchor, position, size);
  auto* image = rt->gameObject()->AddComponent<Image>();
  // An empty name skips the lookup and leaves the image's sprite as the component was created.
  if (!sprite.empty()) image->SetSprite(atlas, sprite);
  return image;
}

Image* MakeFill(GameObject* parent, std::string name, Color color) {
  RectTransform* rt = RectTransform::Create(std::move(name), parent);
  rt->Stretch();
  auto* image = rt->gameObject()->AddComponent<Image>();
  image->color = color;
  return image;
}

Text* MakeText(GameObject* parent, std::string name, std::string text, float fontSize, Vec2 anchor,
               Vec2 position, Vec2 size, Color color) {
  RectTransform* rt = RectTransform::Create(std::move(name), parent);
  rt->Place(anchor, position, size);
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->text = std::move(text);
  t->fontSize = fontSize;
  t->color = color;
  // Texts stay out of raycasts, so a tap on a button's label can land on the button's image
  // beneath it.
  t->raycastTarget = false;
  return t;
}

Button* MakeButton(GameObject* parent, std::string name, std::string label, std::string_view sprite,
                   Vec2 anchor, Vec2 position, Vec2 size) {
  Image* image = MakeImage(parent, std::move(name), art::kInterfaceAtlas, sprite, anchor, position, size);
  image->type = Image::Type::Sliced;
  GameObject* go = image->gameObject();
  auto* button = go->AddComponent<Button>();
  button->targetGraphic = image;
  // The font size follows the button's height: a button 100 units high gets a 42-unit label.
  Text* text =
      MakeText(go, "Label", std::move(label), size.y * 0.42f, {0.5f, 0.5f}, {0.f, 0.f}, size, Color::White());
  // Replaces the centred placement MakeText has just given, so the label follows the button's
  // rectangle if that is resized later, with 12 units kept free at the sides.
  text->rectTransform()->Stretch(12.f, 0.f, 12.f, 0.f);
  text->alignment = TextAnchor::MiddleCenter;
  text->bold = true;
  // A long label is not broken into lines to fit the width.
  text->wrap = false;
  return button;
}

}  // namespace engine::ui::factory
