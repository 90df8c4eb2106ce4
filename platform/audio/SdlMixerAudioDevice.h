#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

struct Mix_Chunk;

namespace engine::audio {

// Sound through SDL_mixer: synthesized clips become mixer chunks (made once
// per name), music on two reserved mixer channels, effects on the rest.
class SdlMixerAudioDevice final : public AudioDevice {
 public:
  // Opens the system's audio output. When there is none, logs one line and
  // returns a silent device instead, so the game runs on unchanged.
  static std::unique_ptr<AudioDevice> Open();
  ~SdlMixerAudioDevice() override;

  VoiceId Play(const AudioClip& clip, float volume, AudioChannel channel, bool loop) override;
  void SetVolume(VoiceId voice, float volume) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;

 private:
  SdlMixerAudioDevice() = default;
  Mix_Chunk* ChunkFor(const std::string& name);
  int ChannelOf(VoiceId voice) const;

  struct Sound {
    std::vector<short> pcm;  // interleaved stereo, the mixer's format
    Mix_Chunk* chunk = nullptr;
  };
  std::map<std::string, Sound> sounds_;
  std::vector<VoiceId> channelVoice_;  // the voice each mixer channel plays last
  VoiceId nextId_ = 1;
};

}  // namespace engine::audio
