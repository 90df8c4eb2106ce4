/*
 * Pressing takes a fixed 0.1 off both scale axes and releasing restores the scale remembered at
 * Start, while clicks go through the shared AudioController and so obey the effects switch.
 */
#include "core/audio/ButtonClickAudio.h"

#include "core/audio/AudioController.h"
#include "platform/Transform.h"

namespace mk {

namespace {
constexpr float kSqueeze = 0.1f;
}

void ButtonClickAudio::Start() { scale_ = transform().localScale(); }

void ButtonClickAudio::OnPointerDown() {
  if (!isNotScale) transform().SetLocalScale({scale_.x - kSqueeze, scale_.y - kSqueeze});
}

void ButtonClickAudio::OnPointerUp() {
  if (!isNotScale) transform().SetLocalScale(scale_);
}

void ButtonClickAudio::OnPointerClick() {
  if (!btnClickAudio) return;
  if (AudioController* audio = AudioController::Instance()) audio->PlaySfx(btnClickAudio);
}

}  // namespace mk
