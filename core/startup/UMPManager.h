#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Routine.h"
#include "platform/Singleton.h"

namespace mk {

// The consent step at the end of the data load: asks the consent service,
// shows its form when one is required (the game paused meanwhile), then
// initialises the ad mediation and requests the first game scene.
class UMPManager final : public engine::PersistentSingleton<UMPManager> {
 public:
  static UMPManager* Instance() { return instance(); }

  bool _isDebug = false;
  std::vector<std::string> _testDeviceIds;

  void ShowUMP();
  void InitUMP(std::function<void()> callback, std::function<void()> pauseFunc,
               std::function<void()> resumeFunc);
  void Init();
  void OnConsentInfoUpdated(const std::string& error);
  void PauseGame();
  void ResumeGame();

  // "Merge" when the level is above 3 and the coin flip gives 1, else "Decoration".
  static std::string ChooseFirstScene(int level, int coin);

 private:
  void Continue();
  engine::Routine Show();
  engine::Routine ChangeToRandomScene();

  std::function<void()> _callback;
  std::function<void()> _pauseFunc;
  std::function<void()> _resumeFunc;
};

// Registers the consent step that ends the data load: the scene's UMPManager.
void RegisterConsentStep();

}  // namespace mk
