/*
 * Simulates playback with a table of voices and their end times in place of a mixer. Play logs the
 * request and adds a voice, SetVolume and Stop edit that voice, and the queries compare its end
 * time with the unscaled clock. The log keeps the volume a sound started with, whatever SetVolume
 * does later.
 */
#include "platform/audio/SilentAudioDevice.h"

#include <algorithm>

#include "platform/Time.h"
#include "platform/audio/ClipSynthesizer.h"

namespace engine::audio {

VoiceId SilentAudioDevice::Play(const AudioClip& clip, float volume, AudioChannel channel, bool loop) {
  if (!clip.IsSet()) return 0;
  volume = std::clamp(volume, 0.f, 1.f);
  plays_.push_back({clip.name, volume, channel, loop});
  // Drop finished voices so a long run does not grow the table.
  std::erase_if(voices_, [](const auto& entry) {
    // Pruning happens only in Play, so an ended voice can linger here and IsPlaying must check the
    // time itself.
    return !entry.second.loop && entry.second.endsAt <= Time::unscaledTime();
  });
  const VoiceId id = nextId_++;
  // A 0.5 s clip started at 10.0 ends at 10.5: it plays at 10.4 but no longer at 10.5.
  voices_[id] = {channel, loop, volume, Time::unscaledTime() + ClipSynthesizer::Duration(clip.name)};
  return id;
}

void SilentAudioDevice::SetVolume(VoiceId voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = std::clamp(volume, 0.f, 1.f);
}

void SilentAudioDevice::Stop(VoiceId voice) { voices_.erase(voice); }

bool SilentAudioDevice::IsPlaying(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  return it->second.loop || Time::unscaledTime() < it->second.endsAt;
}

std::vector<SilentAudioDevice::PlayRecord> SilentAudioDevice::PlaysOn(AudioChannel channel) const {
  std::vector<PlayRecord> found;
  for (const PlayRecord& play : plays_) {
    if (play.channel == channel) found.push_back(play);
  }
  return found;
}

int SilentAudioDevice::PlayingCount(AudioChannel channel) const {
  int count = 0;
  for (const auto& [id, voice] : voices_) {
    if (voice.channel == channel && IsPlaying(id)) ++count;
  }
  return count;
}

float SilentAudioDevice::VolumeOf(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.f : it->second.volume;
}

}  // namespace engine::audio
