#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Object.h"

namespace engine {

// A state machine whose states are the child objects of its object: only the
// current state's object is active, so entering a state runs its components'
// OnEnable (and Start the first time) and leaving it runs OnDisable, which
// also ends the routines they started. It enters `initialState` (a child's
// name; the first child when empty) when it wakes, or on its first frame when
// the children are added after it. Changing to the current state does
// nothing; Next past the last state leaves the machine where it is.
class ObjectStateMachine : public Component {
 public:
  std::string initialState;

  bool ChangeState(std::string_view name);
  bool ChangeState(int index);
  bool ChangeState(GameObject* state);
  // Enters the next sibling of the current state; false (and no change) at the last.
  bool Next();

  GameObject* currentState() const { return current_.Get(); }
  int currentIndex() const;
  // The name of the current state, or empty.
  std::string currentStateName() const;
  template <class T>
  T* CurrentStateComponent() const {
    GameObject* state = currentState();
    return state ? state->GetComponent<T>() : nullptr;
  }

  std::function<void(GameObject* state)> onStateExit;
  std::function<void(GameObject* state)> onStateEnter;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void EnterInitial();
  void Switch(GameObject* state);

  Ref<GameObject> current_;
  bool entered_ = false;
};

}  // namespace engine
