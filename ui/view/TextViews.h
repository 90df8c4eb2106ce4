#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/Tween.h"

namespace engine::ui {
class Text;
}

namespace mk {

// Reveals a text character by character: every character starts transparent
// and each pass raises the alpha of the characters up to the current one by
// 255 / RolloverCharacterSpread; the reveal ends when the last one is opaque.
class VertexRevealAnimation final : public engine::Component {
 public:
  float FadeSpeed = 1.f;
  int RolloverCharacterSpread = 10;
  engine::Color ColorTint = engine::Color::White();
  engine::Color ColorTintFadeIn = engine::Color::White();
  engine::ui::Text* text = nullptr;
  std::function<void()> OnCompleteAnimationFadeIn;

  void StartAnimateVertexFadeInColors();
  void StopAnimateVertexFadeInColors();
  bool IsRevealing() const { return running_; }
  // The alpha of each character (0..255), for tests.
  const std::vector<int>& Alphas() const { return alphas_; }
  float PassSeconds() const { return 0.25f - 0.01f * FadeSpeed; }

 private:
  engine::Routine Reveal();
  void Render();
  std::vector<std::string> characters_;
  std::vector<int> alphas_;
  std::string source_;
  bool running_ = false;
  engine::RoutineHandle routine_;
};

// "Loading" followed by dots that come and go.
class TextAnimation final : public engine::Component {
 public:
  float Time = 0.2f;
  bool OnShowAtStart = true;
  std::string ShowText = "Loading";
  bool isUseLanguage = false;
  std::string Label;
  engine::ui::Text* text = nullptr;

  void SetText(const std::string& txt);
  void OnHide();

 protected:
  void OnEnable() override;
  void OnDisable() override { StopAllCoroutines(); }

 private:
  engine::Routine Loop();
  bool started_ = false;
};

// A toast: shows a text, hides itself 2.5 s later; a new text restarts the wait.
class InGameNotification final : public engine::Component {
 public:
  static constexpr float kShowSeconds = 2.5f;
  engine::ui::Text* text = nullptr;
  bool isClosing = false;

  static InGameNotification* Create(engine::GameObject* parent);
  void OnShow(const std::string& message);
  void OnHide();
  int hides = 0;  // closes begun (tests)

 private:
  engine::Tween pendingHide_;
  engine::Tween pendingDeactivate_;
};

}  // namespace mk
