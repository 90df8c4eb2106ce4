#pragma once

namespace mk {

// Registers the ads and store layer's boot pieces (script commands). Called
// once from main, right after the game's own registration.
void RegisterMonetization();

}  // namespace mk
