#include "app/GameSession.h"

#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "platform/LoadStages.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/art/KeptArt.h"
#include "platform/ui/TextRetranslation.h"

namespace mk::app {

bool GameSession::Start() {
  Stop();
  // Copies left by writes that a kill interrupted; nothing of this run has written yet.
  engine::RemoveStaleReplacedFiles();
  if (!engine::SceneManager::HasBuiltIn(firstScene_)) {
    engine::Log::Error("no built-in scene named '{}'", firstScene_);
    return false;
  }
  prefs_ =
      std::make_unique<engine::PreferenceStore>(engine::DataFolder::File(engine::PreferenceStore::kFileName));
  if (!prefs_->IsPersistent()) {
    // Playing on would save progress that depends on preferences this start
    // cannot see (purchase marks, event progress) and lose every change to them.
    engine::Log::Error(
        "cannot start: the preference store {} cannot be opened ({}); it is left as it is. Check that the "
        "data "
        "folder can be read and written, then start again",
        prefs_->File().string(), prefs_->OpenError());
    prefs_.reset();
    return false;
  }
  engine::PreferenceStore::SetCurrent(prefs_.get());
  auto& localization = engine::Localization::Current();
  localization.Start(prefs_.get(), engine::Localization::SystemLocale());
  // A language chosen in play reaches every text on screen at once, not only
  // the ones built after the choice.
  languageListener_ = localization.AddLanguageChangedListener([&localization](const std::string&) {
    engine::ui::RetranslateTexts(localization, localization.PreviousLanguage());
  });

  engine::art::KeptArt::Open(engine::DataFolder::File(engine::art::KeptArt::kFileName));
  engine::LoadStages::Raise(engine::LoadStage::BeforeSplashScreen);
  app_ = std::make_unique<engine::Application>();
  backend_ = makeBackend_();
  if (!backend_) {
    Stop();
    return false;
  }
  engine::LoadStages::Raise(engine::LoadStage::BeforeSceneLoad);
  engine::SceneManager::LoadScene(firstScene_)->OnCompleted([](engine::AsyncOperation&) {
    engine::LoadStages::Raise(engine::LoadStage::AfterSceneLoad);
  });
  return true;
}

void GameSession::Stop() {
  if (languageListener_) engine::Localization::Current().RemoveLanguageChangedListener(languageListener_);
  languageListener_ = 0;
  if (app_) {
    app_->Quit();
    backend_.reset();
    app_.reset();
  }
  backend_.reset();
  if (engine::art::KeptArt::IsOpen()) {
    engine::art::KeptArt::Save();
    engine::art::KeptArt::Close();
  }
  if (prefs_) {
    prefs_->Save();
    engine::PreferenceStore::SetCurrent(nullptr);
    prefs_.reset();
  }
}

}  // namespace mk::app
