/*
 * Loads and unloads run as queued requests here. The static SceneManager calls append an operation
 * to the application's shared scene state and hand back an AsyncOperation, and
 * ProcessSceneOperations later works through that queue in request order, completing or failing
 * each one. A load looks its builder up by name in one of two registries, adds a new Scene to the
 * loaded list and lets the builder fill it. Objects kept across loads live in a separate
 * persistent scene that is not in the loaded list, so no unload reaches it.
 */
#include "platform/Scene.h"

#include <algorithm>
#include <map>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/SceneState.h"

namespace engine {
namespace {

// A function-local static is built on first use, so a registration made during static
// initialisation finds a ready map. The transparent std::less<> allows lookup by string_view
// without building a string.
std::map<std::string, SceneBuilder, std::less<>>& BuiltIns() {
  static std::map<std::string, SceneBuilder, std::less<>> builders;
  return builders;
}

std::map<std::string, SceneBuilder, std::less<>>& Addressables() {
  static std::map<std::string, SceneBuilder, std::less<>> builders;
  return builders;
}

}  // namespace

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  roots.reserve(roots_.size());
  for (const auto& r : roots_) roots.push_back(r.get());
  return roots;
}

void SceneManager::RegisterBuiltIn(std::string name, SceneBuilder builder) {
  // Registering a name again replaces its earlier builder.
  BuiltIns()[std::move(name)] = std::move(builder);
}

void SceneManager::RegisterAddressable(std::string address, SceneBuilder builder) {
  Addressables()[std::move(address)] = std::move(builder);
}

bool SceneManager::HasBuiltIn(std::string_view name) { return BuiltIns().contains(name); }
bool SceneManager::HasAddressable(std::string_view address) { return Addressables().contains(address); }

std::shared_ptr<AsyncOperation> SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  Application::Current().scenes_->pending.push_back(
      {Application::SceneState::OpKind::LoadBuiltIn, std::string(name), mode, -1, op});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadAddressable(std::string_view address, LoadSceneMode mode,
                                                              bool /*activateOnLoad*/, int priority) {
  // Scenes are built on the frame they complete, so they are always active on load.
  auto op = std::make_shared<AsyncOperation>();
  // The priority is only recorded on the operation; the queue is still worked through in request
  // order.
  op->priority = priority;
  Application::Current().scenes_->pending.push_back(
      {Application::SceneState::OpKind::LoadAddressable, std::string(address), mode, -1, op});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadScene(std::string_view name) {
  Scene* scene = GetSceneByName(name);
  if (!scene) {
    auto op = std::make_shared<AsyncOperation>();
    Log::Warning("cannot unload scene '{}': it is not loaded", name);
    op->Fail("scene not loaded: " + std::string(name));
    return op;
  }
  return UnloadScene(scene);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadScene(Scene* scene) {
  auto op = std::make_shared<AsyncOperation>();
  if (!scene) {
    op->Fail("no scene to unload");
    return op;
  }
  // The handle, not the pointer, identifies the target, because the scene may already be gone when
  // the request is carried out. The name only serves the failure message.
  Application::Current().scenes_->pending.push_back(
      {Application::SceneState::OpKind::Unload, scene->name(), LoadSceneMode::Additive, scene->handle(), op});
  return op;
}

Scene* SceneManager::GetActiveScene() { return Application::Current().scenes_->active; }

// Only a scene in the loaded list can become active; null, an unloaded scene or the persistent one
// leaves the active scene unchanged and returns false.
bool SceneManager::SetActiveScene(Scene* scene) {
  auto& state = *Application::Current().scenes_;
  for (auto& s : state.loaded) {
    if (s.get() == scene) {
      state.active = scene;
      return true;
    }
  }
  return false;
}

// The same scene can be loaded additively more than once; the copy loaded first is the one found.
Scene* SceneManager::GetSceneByName(std::string_view name) {
  for (auto& s : Application::Current().scenes_->loaded) {
    if (s->name() == name) return s.get();
  }
  return nullptr;
}

int SceneManager::sceneCount() { return static_cast<int>(Application::Current().scenes_->loaded.size()); }

Scene* SceneManager::GetSceneAt(int index) {
  auto& loaded = Application::Current().scenes_->loaded;
  if (index < 0 || index >= static_cast<int>(loaded.size())) return nullptr;
  return loaded[static_cast<std::size_t>(index)].get();
}

Scene* SceneManager::PersistentScene() { return Application::Current().scenes_->persistent.get(); }

void SceneManager::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Only a root can be handed from one scene's root list to another's, so a child is first cut
  // from its parent.
  if (object->parent()) object->SetParent(nullptr, true);
  Scene* from = object->scene();
  Scene* to = PersistentScene();
  if (from == to || !from) return;
  std::unique_ptr<GameObject> owned = object->DetachFromOwner();
  if (!owned) return;
  to->roots_.push_back(std::move(owned));
  // Each object stores its own scene pointer, so the whole subtree is walked and repointed, not
  // just the root.
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    go->scene_ = to;
    for (int i = 0; i < go->ChildCount(); ++i) stack.push_back(go->Child(i));
  }
}

std::vector<Scene*> SceneManager::AllScenes() {
  auto& state = *Application::Current().scenes_;
  std::vector<Scene*> scenes;
  for (auto& s : state.loaded) scenes.push_back(s.get());
  scenes.push_back(state.persistent.get());
  return scenes;
}

// Carried out between frames: build or tear down the scenes requested since.
void Application::ProcessSceneOperations() {
  auto& state = *scenes_;
  if (state.pending.empty()) return;
  // Taking the batch out first means that a request made while it runs, for example by a builder,
  // goes into the emptied queue and waits for the next call instead of growing the list being
  // iterated.
  auto ops = std::move(state.pending);
  state.pending.clear();

  auto unload = [&](Scene* scene) {
    // GetRootGameObjects returns a copy, so the loop does not depend on the scene's own root list
    // staying unchanged during destruction.
    for (GameObject* root : scene->GetRootGameObjects()) {
      if (root) DestroyNow(root);
    }
    scene->loaded_ = false;
    auto it = std::find_if(state.loaded.begin(), state.loaded.end(),
                           [&](const auto& s) { return s.get() == scene; });
    // Holds the scene until the lambda returns, after it has left the list.
    std::unique_ptr<Scene> owned;
    if (it != state.loaded.end()) {
      owned = std::move(*it);
      state.loaded.erase(it);
    }
    // Runs after the erase, so the front of the list can't be the departing scene.
    if (state.active == scene) state.active = state.loaded.empty() ? nullptr : state.loaded.front().get();
  };

  for (auto& op : ops) {
    if (op.kind == SceneState::OpKind::Unload) {
      auto it = std::find_if(state.loaded.begin(), state.loaded.end(),
                             [&](const auto& s) { return s->handle() == op.handle; });
      // An earlier operation in the same batch may have removed the target: a Single load followed
      // by an unload of the old scene makes that unload fail.
      if (it == state.loaded.end()) {
        op.operation->Fail("scene not loaded: " + op.name);
        continue;
      }
      unload(it->get());
      op.operation->Complete();
      continue;
    }
    const bool addressable = op.kind == SceneState::OpKind::LoadAddressable;
    auto& registry = addressable ? Addressables() : BuiltIns();
    auto builder = registry.find(op.name);
    // Checked before a Single load unloads anything, so an unknown name leaves the current scenes
    // in place.
    if (builder == registry.end()) {
      Log::Error("cannot load scene: no {} '{}'", addressable ? "scene at address" : "built-in scene named",
                 op.name);
      op.operation->Fail("unknown scene: " + op.name);
      continue;
    }
    if (op.mode == LoadSceneMode::Single) {
      while (!state.loaded.empty()) unload(state.loaded.back().get());
    }
    auto scene = std::make_unique<Scene>(op.name, state.nextHandle++, addressable);
    Scene* raw = scene.get();
    // Listed before the builder runs, so lookups made while building can find the scene;
    // isLoaded() stays false until the builder is done.
    state.loaded.push_back(std::move(scene));
    if (!state.active || op.mode == LoadSceneMode::Single) state.active = raw;
    Scene* previousBuilding = state.building;
    state.building = raw;
    BeginBuild();
    // A builder that throws a std::exception leaves the scene loaded with whatever it had added,
    // and the operation still completes.
    try {
      builder->second(*raw);
    } catch (const std::exception& e) {
      Log::Error("building scene '{}' threw: {}", op.name, e.what());
    }
    state.building = previousBuilding;
    EndBuild();
    raw->loaded_ = true;
    op.operation->Complete(raw);
  }
}

}  // namespace engine
