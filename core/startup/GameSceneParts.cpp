#include "core/startup/GameSceneParts.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/Application.h"
#include "platform/Log.h"

namespace mk {
namespace {

struct Part {
  std::string scene;
  int order = 0;
  GameSceneParts::Build build;
};

std::vector<Part>& Parts() {
  static std::vector<Part> parts;
  return parts;
}

std::string& Failure() {
  static std::string failure;
  return failure;
}

// Thrown by Need; only BuildScene catches it.
class PartNeedMissing final : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace

void GameSceneParts::Add(std::string_view scene, int order, Build build) {
  auto& parts = Parts();
  Part part{std::string(scene), order, std::move(build)};
  // Stable insertion keeps equal orders in the order they were added.
  auto at =
      std::upper_bound(parts.begin(), parts.end(), order, [](int o, const Part& p) { return o < p.order; });
  parts.insert(at, std::move(part));
}

bool GameSceneParts::Has(std::string_view scene) {
  return std::any_of(Parts().begin(), Parts().end(), [&](const Part& p) { return p.scene == scene; });
}

bool GameSceneParts::BuildScene(std::string_view scene) {
  bool built = false;
  // A copy: a part may add parts (it should not, but it must not break the walk).
  const auto parts = Parts();
  for (const auto& part : parts) {
    if (part.scene != scene) continue;
    built = true;
    try {
      part.build();
    } catch (const PartNeedMissing& missing) {
      Failure() = "the scene '" + std::string(scene) + "' cannot start: it has no " + missing.what();
      engine::Log::Error("{}", Failure());
      if (engine::Application::Exists()) engine::Application::Current().Quit();
      break;
    }
  }
  return built;
}

void GameSceneParts::ThrowMissing(std::string_view what) { throw PartNeedMissing(std::string(what)); }

const std::string& GameSceneParts::StartFailure() { return Failure(); }

void GameSceneParts::Clear() {
  Parts().clear();
  Failure().clear();
}

}  // namespace mk
