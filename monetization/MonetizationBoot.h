#pragma once

namespace mk {

// Adds the store's services to the start-up scene.
void RegisterMonetization();

}  // namespace mk
