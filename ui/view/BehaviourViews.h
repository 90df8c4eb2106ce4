#pragma once

#include <string>

#include "core/messaging/Message.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace engine::ui {
class Text;
}

namespace mk {

// Keeps its button inert for the whole seconds of `delay` (real time), so a fast tap cannot skip a popup.
class DelayClickBtn final : public engine::Component {
 public:
  float delay = 1.f;
  static int WholeSeconds(float delay) { return delay <= 0.f ? 0 : static_cast<int>(delay); }

 protected:
  void Start() override;

 private:
  engine::Routine Wait();
};

// Sends a message with no data `delay` seconds of game time after it starts.
class DelaySendMessage final : public engine::Component {
 public:
  float delay = 0.f;
  WexelMessageType wexelMessageType = WexelMessageType::OnDataChange;

 protected:
  void Start() override;

 private:
  engine::Routine Send();
};

// Shown only once the player reaches `Level` (with WithLevel) or has done order `taskId`.
class UnlockWithTask final : public engine::Component {
 public:
  std::string taskId = "0_1_1";
  bool WithLevel = false;
  int Level = 0;
  static bool Unlocked(const std::string& taskId, bool withLevel, int level);

 protected:
  void Start() override;
};

// Destroys `Go` a number of milliseconds (real time) after it is enabled.
class DelayDestroy final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Go;
  int DelayMilisec = 0;

 protected:
  void OnEnable() override;
};

// "Ver " and the application version.
class VersionText final : public engine::Component {
 protected:
  void Start() override;
};

// Frame time and rate, top left, for developers.
class FPSDisplay final : public engine::Component {
 public:
  std::string Version;
  float smoothed = 0.f;
  engine::ui::Text* text = nullptr;
  engine::ui::Text* versionText = nullptr;
  static FPSDisplay* Create(engine::GameObject* parent);

 protected:
  void Update() override;
};

}  // namespace mk
