/*
 * Checks SilentAudioDevice, which makes no sound but records each accepted play and works out from
 * engine::Time whether a voice would still be sounding. The tests move that clock by hand instead
 * of waiting. It is static, so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include "platform/Time.h"
#include "platform/audio/ClipSynthesizer.h"
#include "platform/audio/SilentAudioDevice.h"

using engine::Time;
using engine::audio::AudioChannel;
using engine::audio::ClipSynthesizer;
using engine::audio::SilentAudioDevice;

class SilentAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { Time::Reset(); }
  void TearDown() override { Time::Reset(); }
  SilentAudioDevice device;
};

TEST_F(SilentAudioDeviceTest, RecordsWhatWasPlayedAndIgnoresEmptyClips) {
  EXPECT_NE(device.Play("sfx_collect_coins", 0.5f, AudioChannel::Effect, false), 0u);
  EXPECT_NE(device.Play("music_x", 2.f, AudioChannel::Music, true), 0u);
  // An empty clip gets id 0 and leaves no record, so the list below holds two plays, not three.
  EXPECT_EQ(device.Play("", 1.f, AudioChannel::Effect, false), 0u);
  ASSERT_EQ(device.Plays().size(), 2u);
  EXPECT_EQ(device.Plays()[0].clip, "sfx_collect_coins");
  EXPECT_FLOAT_EQ(device.Plays()[0].volume, 0.5f);
  EXPECT_EQ(device.Plays()[0].channel, AudioChannel::Effect);
  EXPECT_FALSE(device.Plays()[0].loop);
  EXPECT_FLOAT_EQ(device.Plays()[1].volume, 1.f) << "volumes are clamped to 0..1";
  EXPECT_TRUE(device.Plays()[1].loop);
  EXPECT_EQ(device.PlaysOn(AudioChannel::Music).size(), 1u);
}

TEST_F(SilentAudioDeviceTest, OneShotsLastTheirClipLengthLoopsUntilStopped) {
  const auto shot = device.Play("sfx_bubble_get", 1.f, AudioChannel::Effect, false);
  // The same clip as the one-shot, so only the loop flag can explain why this voice outlasts it.
  const auto loop = device.Play("sfx_bubble_get", 1.f, AudioChannel::Music, true);
  const double length = ClipSynthesizer::Duration("sfx_bubble_get");
  Time::Advance(static_cast<float>(length * 0.9));
  EXPECT_TRUE(device.IsPlaying(shot));
  EXPECT_EQ(device.PlayingCount(AudioChannel::Effect), 1);
  // The clock now stands at 0.9 + 0.2 = 1.1 clip lengths. Checking a tenth before and after the
  // end keeps float rounding from deciding the result.
  Time::Advance(static_cast<float>(length * 0.2));
  EXPECT_FALSE(device.IsPlaying(shot));
  EXPECT_TRUE(device.IsPlaying(loop));
  device.Stop(loop);
  EXPECT_FALSE(device.IsPlaying(loop));
  EXPECT_EQ(device.PlayingCount(AudioChannel::Music), 0);
}

TEST_F(SilentAudioDeviceTest, VolumeChangesReachLiveVoicesOnly) {
  const auto voice = device.Play("sfx_transition", 0.2f, AudioChannel::Effect, true);
  device.SetVolume(voice, 0.7f);
  EXPECT_FLOAT_EQ(device.VolumeOf(voice), 0.7f);
  device.Stop(voice);
  device.SetVolume(voice, 0.9f);
  // A stopped voice reports 0, neither its last volume of 0.7 nor the 0.9 sent too late.
  EXPECT_FLOAT_EQ(device.VolumeOf(voice), 0.f);
  EXPECT_FLOAT_EQ(device.Plays()[0].volume, 0.2f) << "the record keeps the starting volume";
}
