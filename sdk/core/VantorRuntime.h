#pragma once

#include <exception>

#include "platform/LoadStages.h"
#include "sdk/core/VantorLog.h"

namespace vantor {

// Hooks the SDK core into the engine's three load stages, registers its
// initialisation step, its pioneer service (the main-thread record) and its
// terminal service (the store's file write). The application calls it once
// before raising the first stage; later calls do nothing.
void InstallRuntime();

// Wraps a start hook so that its exception never reaches the engine.
template <class F>
engine::LoadStages::Hook GuardedHook(F f) {
  return [f] {
    try {
      f();
    } catch (const std::exception& e) {
      CoreLogger::Warning(e);
    } catch (...) {
    }
  };
}

}  // namespace vantor
