#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "sdk/core/ExecState.h"
#include "sdk/core/IVInit.h"
#include "sdk/core/VEvent.h"
#include "sdk/core/VRoutine.h"

namespace vantor {

// The SDK's start-up: runs every registered initialisation step once per
// launch, on the host object (VGameObj), and reports the outcome.
class VantorMain {
 public:
  // Where the steps stand in the run; the configuration step comes before the
  // advertising-id step.
  static constexpr int kConfigStepOrder = 100;
  static constexpr int kAdvertisingIdStepOrder = 200;

  using StepFactory = std::function<std::unique_ptr<IVInit>()>;
  // Registers a step type once (a second registration of the same name is
  // ignored). Steps run by ascending order, then registration order. A factory
  // that throws or returns nothing leaves its step out.
  static void RegisterInitStep(const std::string& typeName, int order, StepFactory factory);

  // The before-first-scene hook: starts the initialisation routine on the host
  // unless it is running or has succeeded.
  static void Init();

  static ExecState InitState() { return initState_.load(); }
  static bool InitComplete() { return InitState() == ExecState::Succeed; }
  // Raised once the routine has finished all steps.
  static VEvent& OnInitComplete();

  // The routine itself (also used by tests to drive it without a host).
  static VRoutine InitRoutine();

  // Back to a fresh process: state NotStarted, no steps, no handlers (tests).
  static void ResetForTesting();

 private:
  static void SetInitState(ExecState state) { initState_.store(state); }
  static inline std::atomic<ExecState> initState_{ExecState::NotStarted};
};

}  // namespace vantor
