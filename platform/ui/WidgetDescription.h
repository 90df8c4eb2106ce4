#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class GameObject;
}

namespace engine::ui {

// Adds what the toolkit knows of an object to a JSON description: "rect"
// (screen x, y, width, height), "text", "sprite", "interactable", "isOn",
// "value", "alpha" where they apply. Shaped for the script driver's describer.
void DescribeWidgets(GameObject* object, nlohmann::json& out);

}  // namespace engine::ui
