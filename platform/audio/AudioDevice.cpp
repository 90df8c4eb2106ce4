/*
 * Keeps the process-wide pointer to the installed audio device and falls back to a silent one,
 * built on first use.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/SilentAudioDevice.h"

namespace engine::audio {

namespace {
// Must be reset before the installed device is destroyed.
AudioDevice* gInstalled = nullptr;

SilentAudioDevice& DefaultDevice() {
  static SilentAudioDevice device;
  return device;
}
}  // namespace

AudioDevice& AudioDevice::Current() { return gInstalled ? *gInstalled : DefaultDevice(); }

void AudioDevice::SetCurrent(AudioDevice* device) { gInstalled = device; }

}  // namespace engine::audio
