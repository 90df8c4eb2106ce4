#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"

namespace engine {

class Scene;

namespace detail {
// One address per type, the same in every translation unit.
template <class T>
inline constexpr char kTypeTag = 0;
}  // namespace detail

// A node of a scene: a name, an active flag, a transform, components and
// ordered children. Parents own their children; scenes own their roots.
class GameObject final : public Object {
 public:
  // Creates an object under `parent`, or as a root of the scene being built
  // (or the active scene when none is being built).
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  bool activeSelf() const { return activeSelf_; }
  // Kept up to date by SetActive and SetParent, so asking costs no walk up the parents.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  GameObject* parent() const { return parent_; }
  // Moves this object under `parent` (null: to the root of its scene), last among the siblings.
  void SetParent(GameObject* parent, bool worldPositionStays = false);
  // Changes whenever an object changes parent or any object's live components
  // change, so what is worked out from the hierarchy can be kept until then.
  static std::uint64_t StructureVersion() { return structureVersion_; }
  // Changes whenever an object becomes active or inactive in the hierarchy,
  // siblings change order or a component is enabled or disabled.
  static std::uint64_t ArrangementVersion() { return arrangementVersion_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  GameObject* Child(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A descendant by "a/b/c" path, active or not.
  GameObject* FindChild(std::string_view path) const;
  // An active object anywhere in the loaded scenes by "Root/child/…" path, or by plain name.
  static GameObject* Find(std::string_view path);

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Application;
  friend class Component;
  friend class SceneManager;
  friend class Scene;

  explicit GameObject(std::string name);
  Component* Attach(std::unique_ptr<Component> component);
  // Forgets the remembered lookups; called whenever the live components change.
  void ForgetLookups() const {
    lookups_.clear();
    ++structureVersion_;
  }
  template <class T>
  T* FindComponent() const;
  // Takes this object out of its parent's children or its scene's roots.
  std::unique_ptr<GameObject> DetachFromOwner();
  // Works the kept hierarchy flag out again for this object and, where it changed, below it.
  void RefreshActiveInHierarchy();

  std::string name_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  Transform transform_{this};
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  // GetComponent's answers by type (null included), so a frame's layout and
  // drawing do not search the components with a cast for every question.
  struct Lookup {
    const void* type;
    void* found;
  };
  mutable std::vector<Lookup> lookups_;
  static inline std::uint64_t structureVersion_ = 0;
  static inline std::uint64_t arrangementVersion_ = 0;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::FindComponent() const {
  for (const auto& c : components_) {
    if (c->IsDestroyRequested()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponent() const {
  const void* type = &detail::kTypeTag<T>;
  for (const Lookup& l : lookups_) {
    if (l.type == type) return static_cast<T*>(l.found);
  }
  T* found = FindComponent<T>();
  lookups_.push_back({type, static_cast<void*>(found)});
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& c : components_) {
    if (c->IsDestroyRequested()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
  }
  return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (const auto& child : children_) {
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  if (!includeInactive && !activeInHierarchy()) return found;
  for (T* t : GetComponents<T>()) found.push_back(t);
  for (const auto& child : children_) {
    for (T* t : child->GetComponentsInChildren<T>(includeInactive)) found.push_back(t);
  }
  return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* go = this; go; go = go->parent_) {
    if (T* t = go->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine
