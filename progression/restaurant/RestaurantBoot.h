#pragma once

namespace mk::restaurant {

// Adds the restaurant's room and screen to the "Decoration" scene.
void RegisterRestaurant();

}  // namespace mk::restaurant
