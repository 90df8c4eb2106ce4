/*
 * Keeps one child object active as the current state and switches between children on request. The
 * ChangeState overloads by name and index find a child and pass it to the pointer overload, which
 * checks the parent and calls Switch. Callbacks may request another change while one is under way,
 * and Switch is ordered to allow that.
 */
#include "platform/ObjectStateMachine.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace engine {

void ObjectStateMachine::Awake() {
  if (gameObject()->ChildCount() > 0) EnterInitial();
}

void ObjectStateMachine::Start() {
  if (!entered_) EnterInitial();
}

void ObjectStateMachine::EnterInitial() {
  // Set even if the named state is not found, so Start does not try again; the children are then
  // all inactive.
  entered_ = true;
  GameObject* first = nullptr;
  if (initialState.empty()) {
    first = gameObject()->Child(0);
  } else if (!(first = gameObject()->FindChild(initialState))) {
    Log::Warning("state machine '{}' has no state '{}' to start in", name(), initialState);
  }
  // Every other state starts inactive, whatever the template left on.
  for (int i = 0; i < gameObject()->ChildCount(); ++i) {
    GameObject* child = gameObject()->Child(i);
    if (child != first && child->activeSelf()) child->SetActive(false);
  }
  if (first) Switch(first);
}

bool ObjectStateMachine::ChangeState(std::string_view stateName) {
  for (int i = 0; i < gameObject()->ChildCount(); ++i) {
    GameObject* child = gameObject()->Child(i);
    // With duplicate names the first child wins.
    if (child->name() == stateName) return ChangeState(child);
  }
  Log::Warning("state machine '{}' has no state '{}'", name(), stateName);
  return false;
}

bool ObjectStateMachine::ChangeState(int index) {
  if (index < 0 || index >= gameObject()->ChildCount()) {
    Log::Warning("state machine '{}' has no state {} (it has {})", name(), index, gameObject()->ChildCount());
    return false;
  }
  return ChangeState(gameObject()->Child(index));
}

bool ObjectStateMachine::ChangeState(GameObject* state) {
  if (!state || state->parent() != gameObject()) {
    Log::Warning("state machine '{}' was asked for an object that is not one of its states", name());
    return false;
  }
  // Keeps a choice made before Start from being replaced by the initial state.
  entered_ = true;
  if (state != current_.Get()) Switch(state);
  return true;
}

bool ObjectStateMachine::Next() {
  const int index = currentIndex();
  // With no current state the index is -1, so Next does not enter the first one.
  if (index < 0 || index + 1 >= gameObject()->ChildCount()) return false;
  return ChangeState(index + 1);
}

int ObjectStateMachine::currentIndex() const {
  GameObject* state = current_.Get();
  return state && state->parent() == gameObject() ? state->GetSiblingIndex() : -1;
}

std::string ObjectStateMachine::currentStateName() const {
  GameObject* state = current_.Get();
  return state ? state->name() : std::string();
}

void ObjectStateMachine::Switch(GameObject* state) {
  Ref<GameObject> next(state);
  if (GameObject* leaving = current_.Get()) {
    // Cleared before the exit callbacks, so a change they request sees no current state and
    // completes in full; finding current_ set afterwards tells this call to give way.
    current_ = nullptr;
    leaving->SetActive(false);
    if (onStateExit) onStateExit(leaving);
  }
  // The exit may have switched elsewhere or destroyed the state.
  if (current_ || !next) return;
  current_ = next;
  next->SetActive(true);
  // Activation may itself have switched state, in which case this state's enter callback is
  // skipped.
  if (onStateEnter && current_ == next.Get()) onStateEnter(next.Get());
}

}  // namespace engine
