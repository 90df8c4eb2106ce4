#pragma once

namespace mk {

// The offers' menu icons on the hub of both game scenes, and their driver commands.
void RegisterOffers();

}  // namespace mk
