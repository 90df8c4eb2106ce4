#pragma once

namespace mk {

// Registers the restaurant's task tutorials with the catalogue: "0_1_1_1",
// "15000000", "17000000", "13000000" and "12000000".
void RegisterRestaurantTutorials();

}  // namespace mk
