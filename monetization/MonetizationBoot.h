#pragma once

namespace mk {

// Registers the ads and store layer's boot pieces: the store's services in the
// start-up scene and the script commands. Called once from main.
void RegisterMonetization();
// Registers only what core and the shell reach of the ads and the store;
// RegisterMonetization includes it.
void RegisterMonetizationServices();

}  // namespace mk
