/*
 * Starts the timed move to "Splash" from Awake; a scene must be registered under that name before
 * the delay ends.
 */
#include "core/startup/SplashController.h"

#include "platform/Application.h"
#include "platform/Scene.h"

namespace mk {

void SplashController::Awake() {
  engine::Application::Current().screenNeverSleeps = true;
  StartCoroutine(LoadSplash());
}

engine::Routine SplashController::LoadSplash() {
  co_await engine::WaitForSeconds{kDelaySeconds};
  engine::SceneManager::LoadScene("Splash", engine::LoadSceneMode::Single);
}

}  // namespace mk
