/*
 * Plays sounds through the current device and remembers the voices it gets back: one for Play, a
 * list for one-shots. Volume and mute changes are passed on to these voices, and disabling or
 * destroying the component stops them all.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

namespace engine::audio {

void AudioSource::Play() {
  AudioDevice& device = AudioDevice::Current();
  if (voice_ != 0) device.Stop(voice_);
  // An inactive source still stops its old voice but starts no new one.
  voice_ = isActiveAndEnabled() ? device.Play(clip, Effective(), channel, loop) : 0;
}

void AudioSource::Stop() {
  if (voice_ != 0) AudioDevice::Current().Stop(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const { return voice_ != 0 && AudioDevice::Current().IsPlaying(voice_); }

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
  if (!isActiveAndEnabled()) return;
  AudioDevice& device = AudioDevice::Current();
  // Drops finished voices first, so the list does not grow with every effect played.
  std::erase_if(oneShots_, [&device](const OneShot& shot) { return !device.IsPlaying(shot.voice); });
  const VoiceId voice = device.Play(oneShot, Effective(volumeScale), channel, false);
  if (voice != 0) oneShots_.push_back({voice, volumeScale});
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.f, 1.f);
  ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
  // Muted voices keep running at volume 0, so unmuting picks them up mid-sound.
  mute_ = mute;
  ApplyVolume();
}

void AudioSource::ApplyVolume() {
  AudioDevice& device = AudioDevice::Current();
  if (voice_ != 0) device.SetVolume(voice_, Effective());
  // The stored scale keeps the balance: volume 0.5 and scale 0.5 give 0.25.
  for (const OneShot& shot : oneShots_) device.SetVolume(shot.voice, Effective(shot.scale));
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { StopAll(); }

void AudioSource::OnDestroy() { StopAll(); }

void AudioSource::StopAll() {
  AudioDevice& device = AudioDevice::Current();
  Stop();
  for (const OneShot& shot : oneShots_) device.Stop(shot.voice);
  oneShots_.clear();
}

}  // namespace engine::audio
