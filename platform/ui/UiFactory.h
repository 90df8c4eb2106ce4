#pragma once

#include <string>
#include <string_view>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine::ui {

// Short ways to build common interface objects from code (scenes and object
// templates are C++ builders).
namespace factory {

// A root canvas scaled from the 1080 x 1920 reference; `match` as the scaler's.
Canvas* MakeCanvas(std::string name, int sortingOrder = 0, float match = 0.f, GameObject* parent = nullptr);
// An image placed at an anchor point of its parent with the same pivot.
Image* MakeImage(GameObject* parent, std::string name, std::string_view atlas, std::string_view sprite,
                 Vec2 anchor, Vec2 position, Vec2 size);
// A solid rectangle filling its parent.
Image* MakeFill(GameObject* parent, std::string name, Color color);
Text* MakeText(GameObject* parent, std::string name, std::string text, float fontSize, Vec2 anchor,
               Vec2 position, Vec2 size, Color color = Color::Black());
// A sliced button sprite with a centred bold label child "Label".
Button* MakeButton(GameObject* parent, std::string name, std::string label, std::string_view sprite,
                   Vec2 anchor, Vec2 position, Vec2 size);

}  // namespace factory
}  // namespace engine::ui
