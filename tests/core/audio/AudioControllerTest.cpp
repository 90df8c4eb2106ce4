/*
 * Runs the audio controller against a silent device that records what is played, and checks which
 * clips sound, how loud, and how the music and effects switches change that. The fixture owns the
 * device, a preference file in a temporary folder and the app. Boot builds the store and then the
 * app, while Restart tears both down and boots again on the same file, with the device living on.
 * Launch creates the controller in the current run. The tests step time themselves, then read
 * PlaysOn for the history of plays and PlayingCount for what sounds now.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/audio/AudioController.h"
#include "core/audio/AutoPlaySound.h"
#include "core/audio/ButtonClickAudio.h"
#include "core/audio/GameSounds.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/audio/SilentAudioDevice.h"
#include "support/TempFolder.h"

using engine::Application;
using engine::GameObject;
using engine::PreferenceStore;
using engine::audio::AudioChannel;
using engine::audio::AudioDevice;
using engine::audio::SilentAudioDevice;
using mk::AudioController;

namespace {
constexpr float kFrame = 1.f / 60.f;
}

// One run of the game with its own preference file; Restart starts a new run
// on the same file, as a relaunch does.
class AudioControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The device is made current before the app exists, so whatever the app creates finds it from
    // the start.
    AudioDevice::SetCurrent(&device_);
    Boot();
  }
  void TearDown() override {
    // Teardown runs in the reverse order of Boot: the app goes while store and device are still
    // there, and each current pointer is cleared before its object is destroyed.
    app_.reset();
    PreferenceStore::SetCurrent(nullptr);
    store_.reset();
    AudioDevice::SetCurrent(nullptr);
  }

  void Boot() {
    store_.emplace(folder_ / PreferenceStore::kFileName);
    // The pointer leads into the optional, so it has to be set again for each store that Boot
    // builds.
    PreferenceStore::SetCurrent(&*store_);
    app_.emplace();
  }
  void Restart() {
    app_.reset();
    PreferenceStore::SetCurrent(nullptr);
    store_.reset();
    // The device outlives the run, so its history is cleared; otherwise plays from before the
    // restart would count in the new run.
    device_.ClearPlays();
    Boot();
  }
  // One frame lets the new controller start before a test uses it. The pointer is good until
  // Restart or TearDown destroys the app.
  AudioController* Launch() {
    AudioController::Create();
    app_->RunFrame(kFrame);
    return AudioController::Instance();
  }
  // Names of the effects in the order they were played, including those no longer sounding.
  std::vector<std::string> EffectClips() const {
    std::vector<std::string> names;
    for (const auto& play : device_.PlaysOn(AudioChannel::Effect)) names.push_back(play.clip);
    return names;
  }

  // Members are destroyed in reverse order, so the folder outlives the store that keeps its file
  // there.
  TempFolder folder_;
  SilentAudioDevice device_;
  std::optional<PreferenceStore> store_;
  std::optional<Application> app_;
};

TEST_F(AudioControllerTest, AFreshInstallPlaysMusicAndEffects) {
  AudioController* audio = Launch();
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(audio->Music());
  EXPECT_TRUE(audio->SFX());
  EXPECT_FALSE(audio->isMusicMute);
  EXPECT_FALSE(audio->isSfxMute);

  const auto music = device_.PlaysOn(AudioChannel::Music);
  // Exactly one play: starting the controller is enough to start the music, and it starts once.
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0].clip, mk::kMusicLoop);
  EXPECT_TRUE(music[0].loop);
  EXPECT_FLOAT_EQ(music[0].volume, AudioController::kMusicVolume);
  EXPECT_FLOAT_EQ(audio->originVol, AudioController::kMusicVolume);

  audio->PlaySoundGamePlay("sfx_collect_coins");
  // The clip is passed directly here and looked up by name above; both ways must play at the same
  // volume.
  audio->PlaySfx(engine::audio::AudioClip("sfx_task_complete"));
  const auto effects = device_.PlaysOn(AudioChannel::Effect);
  ASSERT_EQ(effects.size(), 2u);
  for (const auto& play : effects) {
    EXPECT_FLOAT_EQ(play.volume, AudioController::kSfxVolume) << play.clip;
    EXPECT_FALSE(play.loop);
  }
  EXPECT_EQ(EffectClips(), (std::vector<std::string>{"sfx_collect_coins", "sfx_task_complete"}));
}

TEST_F(AudioControllerTest, EveryGameplayNameHasItsClip) {
  AudioController* audio = Launch();
  std::vector<std::string> asked = {
      "sfx_collect_coins",   "sfx_collect_gems", "sfx_collect_energy", "sfx_collect_experience",
      "sfx_spawn_manual",    "sfx_spawn_auto",   "sfx_cant_spawn",     "sfx_bubble_spawn",
      "sfx_bubble_break",    "sfx_bubble_get",   "sfx_cowebbed_break", "sfx_activate_timeskip",
      "sfx_lv_up_available", "sfx_transition",   "LuckySpin_sfx",      "LuckySpin_Reward_sfx"};
  // Adds sfx_merge_01 to sfx_merge_08 behind the sixteen names above, 24 in all.
  for (int level = 1; level <= 8; ++level) asked.push_back("sfx_merge_0" + std::to_string(level));
  for (const std::string& name : asked) audio->PlaySoundGamePlay(name);
  // Comparing whole lists catches a missing clip, a clip played twice and a wrong order alike.
  EXPECT_EQ(EffectClips(), asked);
}

TEST_F(AudioControllerTest, NamesPlayEveryMatchingClipAndNothingElse) {
  AudioController* audio = Launch();
  // The list is replaced by one that holds a name twice, so a single call with that name must play
  // two clips.
  audio->soundGameplays = {"sfx_spawn_manual", "sfx_spawn_auto", "sfx_spawn_manual"};
  audio->PlaySoundGamePlay("sfx_spawn_manual");
  // A name outside the list and an empty name both play nothing, and neither is an error.
  audio->PlaySoundGamePlay("sfx_merge_09");
  audio->PlaySoundGamePlay("");
  EXPECT_EQ(EffectClips(), (std::vector<std::string>{"sfx_spawn_manual", "sfx_spawn_manual"}));
  EXPECT_EQ(device_.PlayingCount(AudioChannel::Effect), 2) << "effects overlap";
}

TEST_F(AudioControllerTest, SwitchedOffEffectsPlayNothing) {
  AudioController* audio = Launch();
  audio->SetSFX(false);
  EXPECT_FALSE(audio->SFX());
  EXPECT_TRUE(audio->isSfxMute);
  audio->PlaySfx(engine::audio::AudioClip("sfx_popup"));
  audio->PlaySoundGamePlay("sfx_collect_coins");
  EXPECT_TRUE(EffectClips().empty());
  EXPECT_EQ(device_.PlayingCount(AudioChannel::Music), 1) << "music has its own switch";
  audio->SetSFX(true);
  audio->PlaySoundGamePlay("sfx_collect_coins");
  // The two requests made while effects were off are dropped, not kept for later, so one clip is
  // heard.
  EXPECT_EQ(EffectClips(), std::vector<std::string>{"sfx_collect_coins"});
}

TEST_F(AudioControllerTest, SwitchingMusicOffFadesOutOverASecondOfRealTimeThenStops) {
  AudioController* audio = Launch();
  // With a time scale of 0, game time stands still, and a fade that ran on it would never move.
  engine::Time::SetTimeScale(0.f);  // the fade runs on real time
  audio->SetMusic(false);
  EXPECT_FALSE(audio->Music());
  EXPECT_TRUE(audio->isMusicMute);
  app_->RunFor(0.5);
  // Ease-out: three quarters of the way down at half time.
  EXPECT_NEAR(audio->musicSource->volume(), AudioController::kMusicVolume * 0.25f, 0.02f);
  // The source has to keep playing while it fades; stopping comes at the end of the fade.
  EXPECT_TRUE(audio->musicSource->isPlaying());
  // Brings the total to 1.1 seconds, a little past the end of the one-second fade.
  app_->RunFor(0.6);
  EXPECT_FLOAT_EQ(audio->musicSource->volume(), 0.f);
  EXPECT_FALSE(audio->musicSource->isPlaying());
  EXPECT_EQ(device_.PlayingCount(AudioChannel::Music), 0);
}

TEST_F(AudioControllerTest, SwitchingMusicOnStartsItAndFadesUpToTheOriginalVolume) {
  AudioController* audio = Launch();
  audio->SetMusic(false);
  // Lets the fade-out finish, so the music has really stopped before it is switched on again.
  app_->RunFor(1.1);
  // Forgets the play from the launch, so the one counted below must come from SetMusic(true).
  device_.ClearPlays();
  audio->SetMusic(true);
  EXPECT_TRUE(audio->Music());
  EXPECT_FALSE(audio->isMusicMute);
  // No frame has run since the switch, so the music starts within the call itself, and only the
  // volume takes time.
  ASSERT_EQ(device_.PlaysOn(AudioChannel::Music).size(), 1u);
  app_->RunFor(0.5);
  // Ease-in: a quarter of the way up at half time.
  EXPECT_NEAR(audio->musicSource->volume(), AudioController::kMusicVolume * 0.25f, 0.02f);
  app_->RunFor(0.6);
  EXPECT_FLOAT_EQ(audio->musicSource->volume(), AudioController::kMusicVolume);
  EXPECT_EQ(device_.PlayingCount(AudioChannel::Music), 1);
}

TEST_F(AudioControllerTest, MusicSwitchedBackOnDuringTheFadeOutKeepsPlaying) {
  AudioController* audio = Launch();
  audio->SetMusic(false);
  app_->RunFor(0.5);
  audio->SetMusic(true);
  // Long enough for both the interrupted fade-out and the new fade-in to end. If the old fade were
  // still running, it would stop the music in this time.
  app_->RunFor(2.0);
  EXPECT_TRUE(audio->musicSource->isPlaying());
  EXPECT_FLOAT_EQ(audio->musicSource->volume(), AudioController::kMusicVolume);
  EXPECT_EQ(device_.PlayingCount(AudioChannel::Music), 1);
}

TEST_F(AudioControllerTest, TheSwitchesSurviveARestart) {
  struct Case {
    bool music;
    bool sfx;
  };
  for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << "music " << c.music << ", sfx " << c.sfx);
    AudioController* audio = Launch();
    // The preference file carries over from case to case, so both switches are set each time,
    // whatever the case before left behind.
    audio->SetMusic(c.music);
    audio->SetSFX(c.sfx);
    Restart();

    // The restart destroyed the old controller, so the pointer has to be fetched again.
    audio = Launch();
    EXPECT_EQ(audio->Music(), c.music);
    EXPECT_EQ(audio->SFX(), c.sfx);
    EXPECT_EQ(audio->isMusicMute, !c.music);
    EXPECT_EQ(audio->isSfxMute, !c.sfx);
    // The history was cleared by Restart, so a play here means that the new run read the stored
    // switch and started the music.
    EXPECT_EQ(device_.PlaysOn(AudioChannel::Music).size(), c.music ? 1u : 0u);
    audio->PlaySoundGamePlay("sfx_bubble_get");
    EXPECT_EQ(EffectClips().size(), c.sfx ? 1u : 0u);
    // Ends this run, so the Launch of the next case does not meet a controller that already
    // exists.
    Restart();
  }
}

TEST_F(AudioControllerTest, ADuplicateAudioObjectNeverStartsASecondTrack) {
  struct Case {
    const char* name;
    bool musicOn;
    bool sameFrame;
  };
  for (const Case c :
       {Case{"music on, same frame", true, true}, Case{"music on, later frame", true, false},
        Case{"music off, same frame", false, true}, Case{"music off, later frame", false, false}}) {
    SCOPED_TRACE(c.name);
    // Written straight into the store before a controller exists, so the music is on or off from
    // its first frame.
    store_->SetInt(AudioController::kMusicPreference, c.musicOn ? 1 : 0);
    GameObject* first = AudioController::Create();
    // In the same-frame cases the second object is created before the first has run a single
    // frame.
    if (!c.sameFrame) app_->RunFrames(3);
    // The Ref turns false once its object is destroyed, which a plain pointer could not show.
    engine::Ref<GameObject> second = AudioController::Create();
    app_->RunFrames(3);

    EXPECT_EQ(AudioController::Instance(), first->GetComponent<AudioController>());
    EXPECT_FALSE(second) << "the duplicate removes itself";
    // The history would also reveal a second track that was started and stopped again; the count
    // below shows only what is still playing.
    EXPECT_EQ(device_.PlaysOn(AudioChannel::Music).size(), c.musicOn ? 1u : 0u);
    EXPECT_EQ(device_.PlayingCount(AudioChannel::Music), c.musicOn ? 1 : 0);
    Restart();
  }
}

TEST_F(AudioControllerTest, TheAudioObjectAndItsMusicSurviveSceneLoads) {
  // Loading this scene creates an audio object each time, so the second load sets up a duplicate
  // beside the survivor.
  engine::SceneManager::RegisterBuiltIn("AudioTestScene", [](engine::Scene&) { AudioController::Create(); });
  engine::SceneManager::LoadScene("AudioTestScene");
  app_->RunFrames(3);
  AudioController* audio = AudioController::Instance();
  ASSERT_NE(audio, nullptr);
  engine::SceneManager::LoadScene("AudioTestScene");  // brings a second audio object
  app_->RunFrames(3);
  EXPECT_EQ(AudioController::Instance(), audio);
  EXPECT_TRUE(audio->musicSource->isPlaying());
  // Still one play in the history, so the music went on through the load instead of starting over.
  EXPECT_EQ(device_.PlaysOn(AudioChannel::Music).size(), 1u);
}

TEST_F(AudioControllerTest, ButtonsSqueezeAlwaysAndClickOnlyWithEffectsOn) {
  AudioController* audio = Launch();
  auto* button = GameObject::Create("Button")->AddComponent<mk::ButtonClickAudio>();
  button->btnClickAudio = "sfx_button_click";
  // Unequal scales show that a press subtracts 0.1 from each axis: 2 becomes 1.9, where scaling by
  // 0.9 would give 1.8.
  button->transform().SetLocalScale({1.f, 2.f});
  auto* quiet = GameObject::Create("Quiet")->AddComponent<mk::ButtonClickAudio>();
  quiet->isNotScale = true;
  app_->RunFrame(kFrame);

  audio->SetSFX(false);
  button->OnPointerDown();
  EXPECT_EQ(button->transform().localScale(), engine::Vec2(0.9f, 1.9f));
  button->OnPointerUp();
  EXPECT_EQ(button->transform().localScale(), engine::Vec2(1.f, 2.f));
  button->OnPointerClick();
  // With effects off the press still changed the scale above, but the click made no sound.
  EXPECT_TRUE(EffectClips().empty());

  audio->SetSFX(true);
  button->OnPointerClick();
  quiet->OnPointerDown();
  quiet->OnPointerClick();  // no clip: silent
  // With isNotScale set, a press leaves the scale as it was.
  EXPECT_EQ(quiet->transform().localScale(), engine::Vec2(1.f, 1.f));
  EXPECT_EQ(EffectClips(), std::vector<std::string>{"sfx_button_click"});
}

TEST_F(AudioControllerTest, AutoPlaySoundPlaysAfterItsRealTimeDelayEachTimeItIsShown) {
  Launch();
  engine::Time::SetTimeScale(0.f);
  app_->BeginBuild();
  auto* sound = GameObject::Create("Popup")->AddComponent<mk::AutoPlaySound>();
  sound->Audio = "sfx_popup";
  sound->delayMilisec = 300;
  // The clip and the delay are set before the build ends, so both are in place when the delay
  // starts to count.
  app_->EndBuild();
  // 0.25 seconds is short of the 300 milliseconds; the 0.1 added below makes 0.35 and passes them.
  app_->RunFor(0.25);
  EXPECT_TRUE(EffectClips().empty());
  app_->RunFor(0.1);
  EXPECT_EQ(EffectClips(), std::vector<std::string>{"sfx_popup"});

  // Hiding and showing the object starts the delay again, and the 0.4 seconds that follow cover
  // it, so a second play is due.
  sound->gameObject()->SetActive(false);
  sound->gameObject()->SetActive(true);
  app_->RunFor(0.4);
  EXPECT_EQ(EffectClips().size(), 2u);

  // Without a clip, showing the object again plays nothing, so the count stays at 2.
  sound->Audio = {};
  sound->gameObject()->SetActive(false);
  sound->gameObject()->SetActive(true);
  app_->RunFor(0.4);
  EXPECT_EQ(EffectClips().size(), 2u);
}
