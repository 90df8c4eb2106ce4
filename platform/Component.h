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
  // The base ones mark the component, so the frame loop stops calling an
  // update it does not have (an override never calls them).
  virtual void Update() { updateIsEmpty_ = true; }
  virtual void LateUpdate() { lateUpdateIsEmpty_ = true; }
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
  bool updateIsEmpty_ = false;
  bool lateUpdateIsEmpty_ = false;
  int registryIndex_ = -1;  // slot in the application's component list
  int updaterIndex_ = -1;   // slots in its lists of components to update
  int lateUpdaterIndex_ = -1;
};

}  // namespace engine

// Brings the component templates that need the full scene object.
#include "platform/GameObject.h"
