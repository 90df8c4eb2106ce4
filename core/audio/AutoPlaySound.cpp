/*
 * Each enable starts a coroutine that waits out the delay, then plays the clip through the shared
 * AudioController if both exist.
 */
#include "core/audio/AutoPlaySound.h"

#include "core/audio/AudioController.h"

namespace mk {

void AutoPlaySound::OnEnable() { StartCoroutine(PlayAfterDelay()); }

engine::Routine AutoPlaySound::PlayAfterDelay() {
  co_await engine::WaitForSecondsRealtime{static_cast<float>(delayMilisec) / 1000.f};
  if (!Audio) co_return;
  if (AudioController* audio = AudioController::Instance()) audio->PlaySfx(Audio);
}

}  // namespace mk
