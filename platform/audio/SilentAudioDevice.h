#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace engine::audio {

// The headless device: makes no sound and renders nothing, but keeps every
// request so tests can see what was played. A one-shot voice counts as playing
// for its clip's length of unscaled frame time; a looping voice until stopped.
class SilentAudioDevice final : public AudioDevice {
 public:
  struct PlayRecord {
    std::string clip;
    float volume = 0.f;
    AudioChannel channel = AudioChannel::Effect;
    bool loop = false;
  };

  VoiceId Play(const AudioClip& clip, float volume, AudioChannel channel, bool loop) override;
  void SetVolume(VoiceId voice, float volume) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;

  // Every Play request that started a voice, in order.
  const std::vector<PlayRecord>& Plays() const { return plays_; }
  std::vector<PlayRecord> PlaysOn(AudioChannel channel) const;
  // Voices on `channel` still playing now.
  int PlayingCount(AudioChannel channel) const;
  // The current volume of a voice (0 when unknown).
  float VolumeOf(VoiceId voice) const;
  void ClearPlays() { plays_.clear(); }

 private:
  struct Voice {
    AudioChannel channel;
    bool loop;
    float volume;
    double endsAt;  // unscaled time; unused while looping
  };

  std::vector<PlayRecord> plays_;
  std::map<VoiceId, Voice> voices_;
  VoiceId nextId_ = 1;
};

}  // namespace engine::audio
