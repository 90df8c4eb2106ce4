#pragma once

#include <string>
#include <vector>

#include "core/data/KeyValue.h"
#include "platform/Math.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
}

namespace mk {

class PackController;
class WexelIAPButton;

// Pieces the offers' panels and icons share.
namespace offer {

// A store button for `productId` under `host`, whose PackController (on
// `host`, built inactive so it binds the button when enabled) grants the
// purchase. `host` is activated at the end.
PackController* StoreButton(engine::GameObject* host, const std::string& productId, const std::string& where,
                            engine::Vec2 at, engine::Vec2 size);
// A row of reward cells (icon and "x" amount) centred at `at`.
void ContentsRow(engine::GameObject* parent, const std::vector<KeyValue>& items, engine::Vec2 at,
                 float spacing);
// A round menu button for a hub side panel, with a caption under it.
engine::ui::Button* MenuIcon(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                             engine::Vec2 position);

}  // namespace offer
}  // namespace mk
