#pragma once

#include <string>

#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Singleton.h"
#include "platform/ui/RectTransform.h"

namespace mk {

class LoadingSceneController;

// The one scene switcher, kept for the whole run. It fills the "Splash"
// scene's bar at start and performs every scene change; game scenes change
// additively behind the "Loading" curtain. Each change ends with exactly one
// OnLoadingCompleted.
class SceneController final : public engine::Singleton<SceneController> {
 public:
  static constexpr float kFillSeconds = 1.5f;
  static constexpr float kFillStep = 0.05f;

  bool isLoading = false;
  engine::Ref<engine::ui::RectTransform> progressBar;  // its width shows the progress
  engine::Ref<engine::GameObject> loadCanvas;
  engine::Ref<engine::GameObject> star;
  std::string currentScene;  // the game scene loaded last by address
  float originWidth = 0.f;
  float originHeight = 0.f;

  // Ignored while a change runs. A request with both flags false names no
  // transition and is refused before the switcher locks.
  void LoadScene(const std::string& sceneName, bool currentAddressable, bool nextAddressable);
  // The same without the isLoading test; stops a running change where it stands.
  void ForceLoadScene(const std::string& sceneName, bool currentAddressable, bool nextAddressable);

  float BarWidth() const { return progressBar ? progressBar->sizeDelta().x : 0.f; }
  int FirstQuarterSteps() const { return fillSteps_; }
  int CompletedTransitions() const { return completed_; }

 protected:
  void OnRegistration() override;
  void Start() override;

 private:
  void Begin(const std::string& sceneName, bool currentAddressable, bool nextAddressable);
  void SetBarWidth(float width);
  void Finish();

  engine::Routine FirstQuarterFill();
  engine::Routine SpinStar();
  engine::Routine TweenBar(float toWidth, float seconds);
  engine::Routine _LoadAddressableSceneFromNormal(std::string sceneName);
  engine::Routine _LoadAddressableScene(std::string sceneName);
  engine::Routine _LoadNormalFromAddressable(std::string sceneName);

  int fillSteps_ = 0;
  int completed_ = 0;
};

}  // namespace mk
