/*
 * Checks how an AudioSource turns plays, one-shots, muting and activation into voices on the
 * current audio device. The fixture makes a SilentAudioDevice current, MakeSource builds a
 * speaker, and the tests read two things from the device: Plays(), which gains an entry with each
 * start, and PlayingCount(), which covers only the voices still sounding.
 */
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioDevice.h"

using namespace engine;
using namespace engine::audio;

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override { AudioDevice::SetCurrent(&device); }
  // Runs while `device` still exists, so the static current pointer is never left pointing at a
  // destroyed fixture member.
  void TearDown() override { AudioDevice::SetCurrent(nullptr); }

  AudioSource* MakeSource(AudioClip clip, bool loop = true) {
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->clip = std::move(clip);
    source->loop = loop;
    return source;
  }

  // Declared before `app` and so destroyed after it, which keeps the device alive while the
  // application goes down.
  SilentAudioDevice device;
  Application app;
};

TEST_F(AudioSourceTest, PlayStartsTheClipWithItsSettingsAndReplacesThePreviousPlay) {
  AudioSource* source = MakeSource("tune");
  source->channel = AudioChannel::Music;
  source->SetVolume(0.4f);
  source->Play();
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // Two plays are on record, but the second stopped the voice of the first, so one is left.
  EXPECT_EQ(device.PlayingCount(AudioChannel::Music), 1);
  ASSERT_EQ(device.Plays().size(), 2u);
  EXPECT_EQ(device.Plays()[1].clip, "tune");
  EXPECT_FLOAT_EQ(device.Plays()[1].volume, 0.4f);
  EXPECT_TRUE(device.Plays()[1].loop);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(device.PlayingCount(AudioChannel::Music), 0);
}

TEST_F(AudioSourceTest, MuteSilencesWhatPlaysAndWhatStarts) {
  AudioSource* source = MakeSource("tune");
  source->SetVolume(0.8f);
  source->Play();
  source->PlayOneShot("blip", 0.5f);
  source->SetMute(true);
  EXPECT_TRUE(source->isPlaying()) << "a muted source keeps its place in the track";
  // The looping clip and the one-shot both go on; muting lowers their volume instead of stopping
  // them.
  EXPECT_EQ(device.PlayingCount(AudioChannel::Effect), 2);
  source->PlayOneShot("blip");
  EXPECT_FLOAT_EQ(device.Plays().back().volume, 0.f);
  source->SetMute(false);
  source->PlayOneShot("blip", 0.5f);
  // A one-shot's own volume is scaled by the source's: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(device.Plays().back().volume, 0.4f);
}

TEST_F(AudioSourceTest, OneShotsOverlapWithoutStoppingThePlay) {
  AudioSource* source = MakeSource("tune");
  source->Play();
  source->PlayOneShot("sfx_collect_coins");
  source->PlayOneShot("sfx_collect_coins");
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(device.PlayingCount(AudioChannel::Effect), 3);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingStopsEverythingItPlays) {
  AudioSource* source = MakeSource("tune");
  source->Play();
  source->PlayOneShot("sfx_transition");
  source->gameObject()->SetActive(false);
  EXPECT_EQ(device.PlayingCount(AudioChannel::Effect), 0);
  source->Play();
  EXPECT_FALSE(source->isPlaying()) << "an inactive source does not play";

  source->gameObject()->SetActive(true);
  source->Play();
  app.DestroyImmediate(source->gameObject());
  // Asks the device, since `source` went with its object and must not be used any more.
  EXPECT_EQ(device.PlayingCount(AudioChannel::Effect), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
  // Holds back enabling until EndBuild, so `playOnAwake` can be set after the component is added
  // and still count.
  app.BeginBuild();
  AudioSource* source = MakeSource("tune");
  source->playOnAwake = true;
  app.EndBuild();
  EXPECT_TRUE(source->isPlaying());
  source->gameObject()->SetActive(false);
  source->gameObject()->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  // One start at EndBuild and one when the object is activated again.
  EXPECT_EQ(device.Plays().size(), 2u);
}
