#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Application.h"
#include "platform/PreferenceStore.h"
#include "platform/render/Backend.h"

namespace mk::app {

// One start of the game in the current data folder: the preference store, the
// application, its backend and the first scene. Stop() quits as the application
// does (OnApplicationQuit, then everything saved); a restart is Stop() then Start().
class GameSession {
 public:
  using BackendFactory = std::function<std::unique_ptr<engine::render::Backend>()>;

  GameSession(std::string firstScene, BackendFactory makeBackend)
      : firstScene_(std::move(firstScene)), makeBackend_(std::move(makeBackend)) {}
  ~GameSession() { Stop(); }

  // False (with a logged reason) when the first scene does not exist, the
  // preference store cannot be opened or the backend cannot start.
  bool Start();
  void Stop();
  bool Running() const { return static_cast<bool>(app_); }
  engine::Application& App() { return *app_; }
  engine::PreferenceStore& Prefs() { return *prefs_; }
  engine::render::Backend& Backend() { return *backend_; }

 private:
  std::string firstScene_;
  BackendFactory makeBackend_;
  std::unique_ptr<engine::PreferenceStore> prefs_;
  std::unique_ptr<engine::Application> app_;
  std::unique_ptr<engine::render::Backend> backend_;
  std::uint64_t languageListener_ = 0;
};

}  // namespace mk::app
