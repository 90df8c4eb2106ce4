#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/audio/AudioClip.h"

namespace mk {

// A button's click sound and its press-down squeeze. The interface toolkit
// calls the three pointer handlers.
class ButtonClickAudio : public engine::Component {
 public:
  engine::audio::AudioClip btnClickAudio;  // may be empty: a silent button
  bool isNotScale = false;                 // no squeeze

  void OnPointerDown();
  void OnPointerUp();
  void OnPointerClick();

 protected:
  void Start() override;

 private:
  engine::Vec2 scale_{1.f, 1.f};
};

}  // namespace mk
