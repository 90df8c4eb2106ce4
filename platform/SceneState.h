#pragma once

// Internal to the engine layer: the application's scene bookkeeping.

#include <memory>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Scene.h"

namespace engine {

struct Application::SceneState {
  enum class OpKind { LoadBuiltIn, LoadAddressable, Unload };
  struct Op {
    OpKind kind;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Additive;
    int handle = -1;  // unload target
    std::shared_ptr<AsyncOperation> operation;
  };

  std::vector<std::unique_ptr<Scene>> loaded;
  std::unique_ptr<Scene> persistent;
  Scene* active = nullptr;
  Scene* building = nullptr;
  int nextHandle = 1;
  std::vector<Op> pending;
};

}  // namespace engine
