#include "app/GameSession.h"

#include "core/boot/GameBoot.h"
#include "platform/DataFolder.h"
#include "platform/LoadStages.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace mk::app {

bool GameSession::Start() {
  Stop();
  prefs_ = std::make_unique<engine::PreferenceStore>(engine::DataFolder::File(engine::PreferenceStore::kFileName));
  engine::PreferenceStore::SetCurrent(prefs_.get());
  app_ = std::make_unique<engine::Application>();
  if (!engine::SceneManager::HasBuiltIn(firstScene_)) {
    engine::Log::Error("no built-in scene named '{}'", firstScene_);
    Stop();
    return false;
  }
  engine::LoadStages::Raise(engine::LoadStage::BeforeSplashScreen);
  engine::LoadStages::Raise(engine::LoadStage::BeforeSceneLoad);
  engine::SceneManager::LoadScene(firstScene_)->OnCompleted(
      [](engine::AsyncOperation&) { engine::LoadStages::Raise(engine::LoadStage::AfterSceneLoad); });
  return true;
}

void GameSession::Stop() {
  if (app_) {
    app_->Quit();
    app_.reset();
  }
  if (prefs_) {
    prefs_->Save();
    engine::PreferenceStore::SetCurrent(nullptr);
    prefs_.reset();
  }
}

}  // namespace mk::app
