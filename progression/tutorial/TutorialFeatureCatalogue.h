#pragma once

#include <string>

namespace mk {

// Registers the feature introductions with the catalogue.
void RegisterFeatureTutorials();
// The full-board tutorial pointing from the given plain item to the inventory.
void CreateFullBoardTutorial(const std::string& itemId);

}  // namespace mk
