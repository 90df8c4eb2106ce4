#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "sdk/core/Sequence.h"
#include "sdk/core/VEvent.h"

namespace vantor {

// The SDK's host component, on a scene object named "Vantor" that survives
// scene loads. It raises OnUpdate every frame and turns the app's pause, focus
// and quit notifications into one game stop and one game continue.
class VGameObj : public engine::Component {
 public:
  static constexpr const char* kObjectName = "Vantor";

  // The host, created on first request: an existing "Vantor" object and its
  // VGameObj are reused. Null when no application runs.
  static VGameObj* Instance();

  template <class T>
  T* AddIfNotExist() {
    if (T* existing = gameObject()->GetComponent<T>()) return existing;
    return gameObject()->AddComponent<T>();
  }

  static VEvent& OnUpdate();
  static VEvent& OnGameStop();
  static VEvent& OnGameContinue();
  static bool ApplicationRunning() { return applicationRunning_.load(); }

  // Services told before each continue event and after each stop event, in
  // registration order; one registration per name.
  static void RegisterPioneerService(const std::string& name, std::function<void()> onPreContinue);
  static void RegisterTerminalService(const std::string& name, std::function<void()> onPostStop);

  void CheckGameStop();
  void CheckGameContinue();
  bool gameStop() const { return gameStop_; }

  // Advances `sequence` once now and then once per frame until it is done.
  void StartSequence(std::shared_ptr<Sequence> sequence);

  // Drops the events' handlers and the services (tests).
  static void ResetForTesting();

 protected:
  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

 private:
  bool gameStop_ = false;
  static inline std::atomic<bool> applicationRunning_{false};
};

}  // namespace vantor
