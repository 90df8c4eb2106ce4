/*
 * Turns a component's changes of state into calls on the current Application. SetEnabled reports a
 * change only for an awake component on an active object; coroutines are kept by the application
 * under this component as owner.
 */
#include "platform/Component.h"

#include "platform/Application.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  ++GameObject::arrangementVersion_;
  // The awoken_ test comes first, so a component with no object yet stops here before the null
  // pointer is used.
  if (!awoken_ || !gameObject_->activeInHierarchy() || IsDestroyRequested()) return;
  Application& app = Application::Current();
  if (value) {
    app.CallEnable(this);
  } else {
    app.CallDisable(this);
  }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!gameObject_->activeInHierarchy() || IsDestroyRequested()) return {};
  return Application::Current().Routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { Application::Current().Routines().Stop(handle); }

void Component::StopAllCoroutines() { Application::Current().Routines().StopAllOwnedBy(this); }

}  // namespace engine
