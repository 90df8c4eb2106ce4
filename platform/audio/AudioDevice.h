#pragma once

#include <cstdint>

#include "platform/audio/AudioClip.h"

namespace engine::audio {

// Music plays on its own voices so that many effects never cut the track.
enum class AudioChannel { Music, Effect };

// Identifies one playing sound on a device; 0 is "nothing".
using VoiceId = std::uint64_t;

// Where sounds go: the SDL mixer when the game has an audio device, a silent
// recorder headless and in tests. Volumes are 0..1. Main thread only.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // Starts `clip`; a looping voice plays until stopped. Returns 0 when the
  // sound could not start (no clip, no free voice).
  virtual VoiceId Play(const AudioClip& clip, float volume, AudioChannel channel, bool loop) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;

  // The device in use: the installed one, else a silent device. SetCurrent
  // does not take ownership; nullptr restores the silent default.
  static AudioDevice& Current();
  static void SetCurrent(AudioDevice* device);
};

}  // namespace engine::audio
