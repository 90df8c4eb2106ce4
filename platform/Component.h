#pragma once

#include <vector>

#include "platform/Object.h"
#include "platform/Routine.h"

namespace engine {

class GameObject;
class Transform;

// Behaviour attached to a scene object. The engine calls, in this order:
// Awake (once, when the object is first active), OnEnable, Start (once, before
// the first Update), Update and LateUpdate every frame, OnDisable, OnDestroy.
// Application pause, focus and quit reach every component of an active object.
class Component : public Object {
 public:
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  // Runs the routine up to its first wait, then resumes it from the frame loop.
  // It stops when this component is destroyed or its object is deactivated.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class GameObject;
  friend class Application;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  int registryIndex_ = -1;      // slot in the application's component list
};

}  // namespace engine

// Brings the component templates that need the full scene object.
#include "platform/GameObject.h"
