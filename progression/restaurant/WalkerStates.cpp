/*
 * Drives a character's endless stroll through components that begin their work in OnEnable. One
 * picks a marker, the next walks there and feeds the animator, another waits, and the last returns
 * the machine to state 0. The WalkAgent's target links the pick to the walk, so the pick must come
 * first.
 */
#include "progression/restaurant/WalkerStates.h"

#include <cmath>

#include "platform/ObjectStateMachine.h"
#include "platform/Random.h"
#include "platform/Transform.h"
#include "progression/restaurant/Motion.h"

namespace mk::restaurant {
namespace {

// The machine is looked up on the parent of the state's object. Without a parent the result is
// null, and callers then make no switch.
engine::ObjectStateMachine* MachineOf(engine::Component& state) {
  auto* parent = state.gameObject()->parent();
  return parent ? parent->GetComponent<engine::ObjectStateMachine>() : nullptr;
}

// State changes wait for the next frame: a state must not switch its machine
// from inside its own OnEnable.
engine::Routine SwitchLater(engine::ObjectStateMachine* machine, engine::GameObject* to) {
  // Held as Refs because either object may be destroyed during the wait.
  engine::Ref<engine::ObjectStateMachine> keep(machine);
  engine::Ref<engine::GameObject> state(to);
  co_await engine::EndOfFrame{};
  if (!keep) co_return;
  if (state) {
    keep->ChangeState(state.Get());
  } else {
    keep->Next();
  }
}

}  // namespace

void RandomDestinationState::OnEnable() {
  if (destinations.empty() || !destinationSetter) return;
  // The upper bound is excluded, so three destinations give an index from 0 to 2.
  const int pick = engine::Random::Range(0, static_cast<int>(destinations.size()));
  destinationSetter->target = destinations[static_cast<std::size_t>(pick)];
  if (auto* machine = MachineOf(*this)) StartCoroutine(SwitchLater(machine, nullptr));
}

void MovingState::OnEnable() {
  // Ends a walk left from an earlier enable, so two Move loops never drive the animator together.
  StopAllCoroutines();
  StartCoroutine(Move());
}

engine::Routine MovingState::Move() {
  if (!destinationSetter || !destinationSetter->target) co_return;
  // The spot is captured now: a later change of the marker does not redirect this walk.
  const engine::Vec2 destination = destinationSetter->area.Nearest(
      destinationSetter->target->transform().localPosition() / kPixelsPerUnit);
  destinationSetter->canMove = true;
  auto distance = [&] {
    const engine::Vec2 d = destination - destinationSetter->position();
    return std::hypot(d.x, d.y);
  };
  while (distance() > kArrival) {
    const engine::Vec2 v = destinationSetter->velocity();
    if (characterAnimator) {
      characterAnimator->SetFloat(SPEED, std::hypot(v.x, v.y));
      // With no angle returned, the animator keeps its last flip and angle.
      if (const auto angle = UpdateFacing(v, targetFlip)) {
        if (characterAnimator->isFlip != targetFlip) characterAnimator->SetFlip(targetFlip);
        characterAnimator->SetFloat(ANGLE, *angle);
      }
    }
    co_await engine::NextFrame{};
  }
  // The loop's last write may be a walking speed, so it is reset here.
  if (characterAnimator) characterAnimator->SetFloat(SPEED, 0.f);
  if (auto* machine = MachineOf(*this)) {
    if (nextState) {
      machine->ChangeState(nextState.Get());
    } else {
      machine->Next();
    }
  }
}

// The defaults 3 and 9 give 3 to 8 seconds.
int IdleState::DrawSeconds() const { return engine::Random::Range(idleMin, idleMax); }

void IdleState::OnEnable() { StartCoroutine(Wait()); }

engine::Routine IdleState::Wait() {
  co_await engine::WaitForSeconds{static_cast<float>(DrawSeconds())};
  if (auto* machine = MachineOf(*this)) machine->Next();
}

void LoopState::OnEnable() { StartCoroutine(Back()); }

engine::Routine LoopState::Back() {
  // Waits for the same reason as SwitchLater: the machine must not be switched inside OnEnable.
  co_await engine::EndOfFrame{};
  if (auto* machine = MachineOf(*this)) machine->ChangeState(0);
}

}  // namespace mk::restaurant
