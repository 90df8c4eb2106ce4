/*
 * Checks both outcomes of SdlMixerAudioDevice::Open: a device that plays through the mixer, or a
 * SilentAudioDevice when no audio output can be opened. Each test chooses the outcome through an
 * environment variable before calling Open, and a dynamic_cast tells which kind came back.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/audio/SdlMixerAudioDevice.h"
#include "platform/audio/SilentAudioDevice.h"
#include "support/LogCapture.h"

using namespace engine::audio;

// SDL's "dummy" driver mixes into nothing, so the real mixer path runs without sound hardware.
TEST(SdlMixerAudioDevice, PlaysStopsAndLoopsThroughTheMixer) {
  // Must come before Open, as SDL reads the variable when it starts audio. The final 1 replaces a
  // value already set.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::unique_ptr<AudioDevice> device = SdlMixerAudioDevice::Open();
  ASSERT_NE(dynamic_cast<SdlMixerAudioDevice*>(device.get()), nullptr);

  const VoiceId music = device->Play("music_loop", 0.6f, AudioChannel::Music, true);
  const VoiceId effect = device->Play("sfx_collect_coins", 0.5f, AudioChannel::Effect, false);
  // Id 0 means that no voice was started, as for the empty clip below.
  ASSERT_NE(music, 0u);
  ASSERT_NE(effect, 0u);
  EXPECT_NE(music, effect);
  EXPECT_TRUE(device->IsPlaying(music));
  device->SetVolume(music, 0.1f);
  device->Stop(music);
  EXPECT_FALSE(device->IsPlaying(music));
  device->Stop(music);  // stopping twice is harmless
  EXPECT_EQ(device->Play("", 1.f, AudioChannel::Effect, false), 0u);
  EXPECT_FALSE(device->IsPlaying(0));
}

TEST(SdlMixerAudioDevice, NoAudioOutputFallsBackToSilenceWithOneLogLine) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  LogCapture log;
  std::unique_ptr<AudioDevice> device = SdlMixerAudioDevice::Open();
  auto* silent = dynamic_cast<SilentAudioDevice*>(device.get());
  ASSERT_NE(silent, nullptr);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "playing silently"));
  // The fallback still hands out voice ids and records plays, so callers need no special case.
  EXPECT_NE(device->Play("sfx_collect_coins", 0.5f, AudioChannel::Effect, false), 0u);
  EXPECT_EQ(silent->Plays().size(), 1u);
}
