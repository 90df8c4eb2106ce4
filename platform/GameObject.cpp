/*
 * Maintains the tree of scene objects: each parent owns its children, and a scene owns its roots.
 * Moving an object hands its unique_ptr from one list to another, so raw pointers to it stay
 * valid. The active state of the whole chain is cached in each object and refreshed downwards when
 * a flag or parent changes; the application is told only when the object's effective state
 * differs. The static version counters record changes of structure, activity and order.
 */
#include "platform/GameObject.h"

#include <algorithm>

#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/SceneState.h"

namespace engine {
namespace {

// Empty parts are dropped, so "/a//b/" gives a and b. The views point into the caller's text and
// must not outlive it.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (!part.empty()) parts.push_back(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

void SetSceneRecursive(GameObject* object, Scene* scene, void (*assign)(GameObject*, Scene*)) {
  assign(object, scene);
  for (int i = 0; i < object->ChildCount(); ++i) SetSceneRecursive(object->Child(i), scene, assign);
}

// Searches depth first, an object before its children. An inactive object rules out its whole
// branch.
GameObject* FindActiveByName(GameObject* object, std::string_view name) {
  if (!object->activeInHierarchy()) return nullptr;
  if (object->name() == name) return object;
  for (int i = 0; i < object->ChildCount(); ++i) {
    if (GameObject* found = FindActiveByName(object->Child(i), name)) return found;
  }
  return nullptr;
}

}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
  // Children and components go with their parent; the application has
  // already delivered their callbacks.
  children_.clear();
  components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
  GameObject* raw = object.get();
  if (parent) {
    raw->parent_ = parent;
    raw->scene_ = parent->scene_;
    // The new object takes over its parent's effective state directly, so no activation change is
    // reported for it.
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(object));
  } else {
    auto& scenes = *Application::Current().scenes_;
    // A scene under construction takes new roots ahead of the active scene.
    Scene* scene = scenes.building ? scenes.building : scenes.active;
    raw->scene_ = scene;
    scene->roots_.push_back(std::move(object));
  }
  return raw;
}

void GameObject::RefreshActiveInHierarchy() {
  const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;  // nothing below changes either
  // The object's own flag must be set before the recursion, because each child reads it. A child
  // that is switched off itself stays inactive when its parent comes on, and its branch is
  // skipped.
  activeInHierarchy_ = now;
  ++arrangementVersion_;
  for (const auto& child : children_) child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  ++arrangementVersion_;  // a layout group counts its children by their own flags
  RefreshActiveInHierarchy();
  const bool now = activeInHierarchy();
  // Switching an object on under an inactive parent changes only its own flag, so nothing is
  // reported. Nor is anything for an object already due for destruction.
  if (was != now && !IsDestroyRequested()) Application::Current().ActivationChanged(this, now);
}

GameObject* GameObject::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)].get();
}

// Finds the owning list through parent_ and scene_, so it must run before either is changed. The
// caller receives ownership and has to store it in another list, or the object is destroyed.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == this; });
  if (it == list.end()) return nullptr;
  std::unique_ptr<GameObject> self = std::move(*it);
  list.erase(it);
  return self;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  // The world pose and active state are read while the old parent is still linked; after the move
  // they would reflect the new one.
  const Vec2 worldPosition = transform_.position();
  const float worldRotation = transform_.rotation();
  const bool was = activeInHierarchy();

  std::unique_ptr<GameObject> self = DetachFromOwner();
  if (!self) return;

  parent_ = parent;
  ++structureVersion_;
  // An object that loses its parent becomes a root of the scene it was already in; otherwise it
  // and everything below it join the new parent's scene.
  Scene* scene = parent ? parent->scene_ : scene_;
  if (parent) {
    parent->children_.push_back(std::move(self));
  } else {
    scene->roots_.push_back(std::move(self));
  }
  SetSceneRecursive(this, scene, [](GameObject* go, Scene* s) { go->scene_ = s; });
  RefreshActiveInHierarchy();
  if (worldPositionStays) {
    transform_.SetPosition(worldPosition);
    transform_.SetRotation(worldRotation);
  }
  const bool now = activeInHierarchy();
  // Reported last, so that code reacting to it finds the new parent, scene and pose in place.
  if (was != now) Application::Current().ActivationChanged(this, now);
}

int GameObject::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

void GameObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  const int current = GetSiblingIndex();
  if (current < 0) return;
  // The index means the final position, counted with the object included. Moving A to 2 in A, B,
  // C, D first leaves B, C, D, and inserting at 2 gives B, C, A, D. The largest index then equals
  // the shortened list's end, which insert accepts.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (index == current) return;
  std::unique_ptr<GameObject> self = std::move(list[static_cast<std::size_t>(current)]);
  list.erase(list.begin() + current);
  list.insert(list.begin() + index, std::move(self));
  ++arrangementVersion_;
}

void GameObject::SetAsLastSibling() {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

// Follows direct children by name, active or not, and an empty path returns this object. The first
// match at each level is final: if two children are called a and only the second holds b, "a/b"
// finds nothing.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* node = this;
  for (std::string_view part : SplitPath(path)) {
    const GameObject* next = nullptr;
    for (const auto& child : node->children_) {
      if (child->name_ == part) {
        next = child.get();
        break;
      }
    }
    if (!next) return nullptr;
    node = next;
  }
  return const_cast<GameObject*>(node);
}

// A single name is looked up at any depth, while a longer path must begin at a root. If the path
// breaks off under one root, the search goes on with the next root and scene.
GameObject* GameObject::Find(std::string_view path) {
  const auto parts = SplitPath(path);
  if (parts.empty()) return nullptr;
  for (Scene* scene : SceneManager::AllScenes()) {
    for (GameObject* root : scene->GetRootGameObjects()) {
      if (parts.size() == 1) {
        if (GameObject* found = FindActiveByName(root, parts[0])) return found;
        continue;
      }
      if (root->name_ != parts[0] || !root->activeSelf_) continue;
      GameObject* node = root;
      for (std::size_t i = 1; node && i < parts.size(); ++i) {
        GameObject* next = nullptr;
        for (const auto& child : node->children_) {
          // Testing each object's own flag from the root down is enough: together they prove that
          // the whole chain is active.
          if (child->name_ == parts[i] && child->activeSelf_) {
            next = child.get();
            break;
          }
        }
        node = next;
      }
      if (node) return node;
    }
  }
  return nullptr;
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // The component gets its object and its place in the list before the application sees it, so
  // callbacks started from there can already use gameObject().
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  ForgetLookups();
  Application& app = Application::Current();
  app.Register(raw);
  app.WakeOrQueue(raw);
  return raw;
}

}  // namespace engine
