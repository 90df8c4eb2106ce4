#pragma once

#include <memory>
#include <string>

#include "platform/Application.h"
#include "platform/AsyncOperation.h"
#include "platform/PreferenceStore.h"

namespace mk::app {

// One start of the game in the current data folder: the preference store, the
// application and the first scene. Stop() quits as the application does
// (OnApplicationQuit, preferences saved); a restart is Stop() then Start().
class GameSession {
 public:
  explicit GameSession(std::string firstScene) : firstScene_(std::move(firstScene)) {}
  ~GameSession() { Stop(); }

  // False (with a logged reason) when the first scene does not exist.
  bool Start();
  void Stop();
  bool Running() const { return static_cast<bool>(app_); }
  engine::Application& App() { return *app_; }
  engine::PreferenceStore& Prefs() { return *prefs_; }

 private:
  std::string firstScene_;
  std::unique_ptr<engine::PreferenceStore> prefs_;
  std::unique_ptr<engine::Application> app_;
};

}  // namespace mk::app
