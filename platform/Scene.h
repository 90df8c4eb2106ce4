#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AsyncOperation.h"
#include "platform/GameObject.h"

namespace engine {

// A loaded scene: a name and its root objects in order.
class Scene {
 public:
  Scene(std::string name, int handle, bool addressable)
      : name_(std::move(name)), handle_(handle), addressable_(addressable) {}

  const std::string& name() const { return name_; }
  int handle() const { return handle_; }
  bool isAddressable() const { return addressable_; }
  bool isLoaded() const { return loaded_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  int RootCount() const { return static_cast<int>(roots_.size()); }

 private:
  friend class GameObject;
  friend class SceneManager;
  friend class Application;

  std::string name_;
  int handle_;
  bool addressable_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

using SceneBuilder = std::function<void(Scene&)>;

enum class LoadSceneMode { Single, Additive };

// Loads and unloads scenes. Built-in scenes are registered by name; game
// scenes by asset address. Every load and unload completes on a later frame,
// between frames, so a component can request one from inside a callback.
class SceneManager {
 public:
  // Registries outlive any one application run (filled once at start-up, or by a test).
  static void RegisterBuiltIn(std::string name, SceneBuilder builder);
  static void RegisterAddressable(std::string address, SceneBuilder builder);
  static bool HasBuiltIn(std::string_view name);
  static bool HasAddressable(std::string_view address);

  // Built-in scenes by name.
  static std::shared_ptr<AsyncOperation> LoadScene(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
  // Game scenes by asset address; additive loads leave the active scene as it is.
  static std::shared_ptr<AsyncOperation> LoadAddressable(std::string_view address,
                                                         LoadSceneMode mode = LoadSceneMode::Additive,
                                                         bool activateOnLoad = true, int priority = 100);
  static std::shared_ptr<AsyncOperation> UnloadScene(std::string_view name);
  static std::shared_ptr<AsyncOperation> UnloadScene(Scene* scene);

  static Scene* GetActiveScene();
  static bool SetActiveScene(Scene* scene);
  static Scene* GetSceneByName(std::string_view name);
  static int sceneCount();
  static Scene* GetSceneAt(int index);
  // The scene of objects kept across loads.
  static Scene* PersistentScene();
  static void DontDestroyOnLoad(GameObject* object);

  // Finds components on active objects of every loaded scene (and kept objects).
  template <class T>
  static T* FindObjectOfType();
  template <class T>
  static std::vector<T*> FindObjectsOfType();
  static std::vector<Scene*> AllScenes();  // loaded scenes in order, then the kept-objects scene
};

template <class T>
T* SceneManager::FindObjectOfType() {
  for (Scene* scene : AllScenes()) {
    for (GameObject* root : scene->GetRootGameObjects()) {
      if (T* t = root->GetComponentInChildren<T>(false)) return t;
    }
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneManager::FindObjectsOfType() {
  std::vector<T*> found;
  for (Scene* scene : AllScenes()) {
    for (GameObject* root : scene->GetRootGameObjects()) {
      for (T* t : root->GetComponentsInChildren<T>(false)) found.push_back(t);
    }
  }
  return found;
}

}  // namespace engine
