#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"

namespace engine::audio {

// A sound player on a scene object, backed by the current audio device.
// `clip`, `loop` and `channel` apply from the next Play; volume and mute
// apply at once, also to the one-shots still sounding. Disabling the
// component or its object stops everything it plays.
class AudioSource : public Component {
 public:
  AudioClip clip;
  bool loop = false;
  bool playOnAwake = false;
  AudioChannel channel = AudioChannel::Effect;

  // Starts `clip` from its beginning, replacing what Play started before.
  void Play();
  void Stop();
  bool isPlaying() const;
  // Plays `oneShot` once on top of anything else this source plays.
  void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.f);

  float volume() const { return volume_; }
  void SetVolume(float volume);
  bool mute() const { return mute_; }
  void SetMute(bool mute);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct OneShot {
    VoiceId voice;
    float scale;
  };
  float Effective(float scale = 1.f) const { return mute_ ? 0.f : volume_ * scale; }
  void StopAll();
  void ApplyVolume();

  float volume_ = 1.f;
  bool mute_ = false;
  VoiceId voice_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine::audio
