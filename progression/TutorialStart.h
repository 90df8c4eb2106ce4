#pragma once

#include <functional>
#include <string>

namespace mk {

// Where the screens start a tutorial they name by id (the task panels, the
// daily-order info popup). The tutorial framework sets `spawn`; until it does,
// nothing starts and the caller records nothing, so the tutorial can still run later.
struct TutorialStart {
  static inline std::function<bool(const std::string& tutorialId)> spawn;
  static bool Try(const std::string& tutorialId) { return spawn && spawn(tutorialId); }
};

}  // namespace mk
