#pragma once

#include <string>

#include "core/services/Service.h"

namespace mk {

// What the screens below the tutorials (the board's selected-item bar, the
// energy popup) need of them (owned by progression). The screen keeps its own
// trigger: it checks and records the id, then asks for the template.
class TutorialService {
 public:
  static constexpr const char* kServiceName = "TutorialService (progression)";
  virtual ~TutorialService() = default;

  // Builds the template of tutorial `id` in the active scene; false when the game has none.
  virtual bool Create(const std::string& id) = 0;
};

}  // namespace mk
