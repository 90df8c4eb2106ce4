#pragma once

namespace engine {
class GameObject;
}

namespace mk {

// Puts the facade's ad networks under it as children, in the order they are
// asked: the mediation network (over our local test network), then the house
// cross-promotion network.
void BuildAdNetworks(engine::GameObject* facade);

}  // namespace mk
