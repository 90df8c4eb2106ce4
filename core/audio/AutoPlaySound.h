#pragma once

#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/audio/AudioClip.h"

namespace mk {

// Plays a sound each time its object is shown, after a delay of real time.
class AutoPlaySound : public engine::Component {
 public:
  engine::audio::AudioClip Audio;  // may be empty
  int delayMilisec = 0;

 protected:
  void OnEnable() override;

 private:
  engine::Routine PlayAfterDelay();
};

}  // namespace mk
