/*
 * Keeps one list of hooks per stage, indexed by the stage's numeric value.
 */
#include "platform/LoadStages.h"

#include <array>
#include <vector>

namespace engine {
namespace {

// Built on first call, so a static registration in another source file finds it ready.
std::array<std::vector<LoadStages::Hook>, 3>& Hooks() {
  static std::array<std::vector<LoadStages::Hook>, 3> hooks;
  return hooks;
}

}  // namespace

void LoadStages::Register(LoadStage stage, Hook hook) {
  Hooks()[static_cast<int>(stage)].push_back(std::move(hook));
}

void LoadStages::Raise(LoadStage stage) {
  // Copy first: a hook may register further hooks.
  auto hooks = Hooks()[static_cast<int>(stage)];
  // Hooks added meanwhile wait for the next Raise.
  for (auto& hook : hooks) hook();
}

void LoadStages::ClearAll() {
  for (auto& list : Hooks()) list.clear();
}

}  // namespace engine
