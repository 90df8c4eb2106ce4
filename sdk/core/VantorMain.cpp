/*
 * Runs the registered initialisation steps one after another on the host object. RegisterInitStep
 * collects named factories, Init starts a sequence around InitRoutine, and that routine creates
 * the steps, yields each one's routine in turn, then sets the state and raises the completion
 * event. The step list has its own mutex, while the state is atomic and can be read from any
 * thread.
 */
#include "sdk/core/VantorMain.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "sdk/core/Sequence.h"
#include "sdk/core/VGameObj.h"

namespace vantor {
namespace {

struct StepRegistration {
  std::string typeName;
  int order;
  VantorMain::StepFactory factory;
};

std::mutex gStepsMutex;
std::vector<StepRegistration> gSteps;

// One instance of every registered step, in run order.
std::vector<std::unique_ptr<IVInit>> CreateSteps() {
  std::vector<StepRegistration> registrations;
  {
    std::lock_guard guard(gStepsMutex);
    // The factories run on a copy, outside the lock, so one that registers another step does not
    // deadlock. Such a late step is not part of this run.
    registrations = gSteps;
  }
  // The stable sort keeps registration order among steps with equal order numbers.
  std::stable_sort(registrations.begin(), registrations.end(),
                   [](const StepRegistration& a, const StepRegistration& b) { return a.order < b.order; });
  std::vector<std::unique_ptr<IVInit>> steps;
  for (const auto& r : registrations) {
    try {
      if (auto step = r.factory()) steps.push_back(std::move(step));
    } catch (...) {
      // A throwing factory costs its own step; the remaining ones are still created.
      CoreLogger::Warning("Failed to created instance of type: " + r.typeName);
    }
  }
  return steps;
}

}  // namespace

void VantorMain::RegisterInitStep(const std::string& typeName, int order, StepFactory factory) {
  std::lock_guard guard(gStepsMutex);
  for (const auto& r : gSteps) {
    if (r.typeName == typeName) return;
  }
  gSteps.push_back({typeName, order, std::move(factory)});
}

VEvent& VantorMain::OnInitComplete() {
  // Never destroyed: handlers held in other statics remove themselves at exit.
  static auto* event = new VEvent();
  return *event;
}

VRoutine VantorMain::InitRoutine() {
  SetInitState(ExecState::Processing);
  // The step objects live in this coroutine's frame until it ends. A step's routine may use its
  // members across frames, so destroying the step earlier would leave the routine with a dangling
  // this.
  auto steps = CreateSteps();
  for (auto& step : steps) {
    // A step that fails before it has a routine counts as a failed step.
    VRoutine routine;
    bool made = true;
    try {
      routine = step->Init();
    } catch (...) {
      SetInitState(ExecState::Failed);
      made = false;
    }
    if (made) co_yield std::move(routine);
  }
  SetInitState(ExecState::Succeed);
  OnInitComplete().Raise();
}

void VantorMain::Init() {
  if (!ExecStates::CanStart(InitState())) return;
  VGameObj* host = VGameObj::Instance();
  // Without a host the state is left unchanged, so a later call can still start the run.
  if (!host) return;
  // An exception that escapes while the sequence runs arrives in this callback.
  auto sequence = std::make_shared<SequenceWrap>(InitRoutine(),
                                                 [](std::exception_ptr) { SetInitState(ExecState::Failed); });
  host->StartSequence(std::move(sequence));
}

void VantorMain::ResetForTesting() {
  SetInitState(ExecState::NotStarted);
  OnInitComplete().Clear();
  std::lock_guard guard(gStepsMutex);
  gSteps.clear();
}

}  // namespace vantor
