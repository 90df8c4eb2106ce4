#pragma once

#include <string>

#include "progression/tutorial/TutorialCatalogue.h"

namespace mk {

// Where a screen builds a tutorial it names by id and records it itself (the
// daily-order info popup): true when the catalogue has a template for the id,
// so an id without one stays unrecorded and can still run later.
struct TutorialStart {
  static bool Try(const std::string& tutorialId) { return TutorialCatalogue::Create(tutorialId); }
};

}  // namespace mk
