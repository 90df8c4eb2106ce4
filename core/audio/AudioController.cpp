/*
 * Runs one looping music player and one effect player behind two stored switches. Create builds
 * the object tree and its clips; on waking, the shared instance copies the switches into the mute
 * flags, and Start plays the music if it is allowed. The setters write the preference and the flag
 * together, and playback tests the flags alone. Music changes go through a single fade coroutine,
 * while effects are simply dropped when muted.
 */
#include "core/audio/AudioController.h"

#include <algorithm>

#include "core/audio/GameSounds.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/Time.h"

namespace mk {

using engine::PreferenceStore;
using engine::audio::AudioChannel;
using engine::audio::AudioClip;
using engine::audio::AudioSource;

std::vector<std::string> AudioController::GameplaySoundNames() {
  std::vector<std::string> names = {
      "sfx_collect_coins",   "sfx_collect_gems", "sfx_collect_energy", "sfx_collect_experience",
      "sfx_spawn_manual",    "sfx_spawn_auto",   "sfx_cant_spawn",     "sfx_bubble_spawn",
      "sfx_bubble_break",    "sfx_bubble_get",   "sfx_cowebbed_break", "sfx_activate_timeskip",
      "sfx_lv_up_available", "sfx_transition",   "LuckySpin_sfx",      "LuckySpin_Reward_sfx",
  };
  // Merge sounds: "sfx_merge_0" followed by the level, 1 to 8.
  for (int level = 1; level <= 8; ++level) names.push_back("sfx_merge_0" + std::to_string(level));
  return names;
}

engine::GameObject* AudioController::Create(engine::GameObject* parent) {
  // The recipes are registered before the first clip is made, since the clips refer to sounds by
  // name.
  RegisterGameSounds();
  engine::Application& app = engine::Application::Current();
  app.BeginBuild();
  engine::GameObject* root = engine::GameObject::Create("AudioController", parent);
  auto* controller = root->AddComponent<AudioController>();

  auto* music = engine::GameObject::Create("Music", root)->AddComponent<AudioSource>();
  music->clip = AudioClip(std::string(kMusicLoop));
  music->loop = true;
  music->channel = AudioChannel::Music;
  music->SetVolume(kMusicVolume);
  auto* sfx = engine::GameObject::Create("Sfx", root)->AddComponent<AudioSource>();
  sfx->channel = AudioChannel::Effect;

  controller->musicSource = music;
  controller->sfxSource = sfx;
  for (const std::string& name : GameplaySoundNames()) controller->soundGameplays.emplace_back(name);
  app.EndBuild();
  return root;
}

void AudioController::OnInstanceAwake() {
  isMusicMute = !Music();
  isSfxMute = !SFX();
}

void AudioController::OnEnable() {
  // Create gives the player kMusicVolume before this, so fades return to 0.6. Without a player
  // originVol keeps its default of 1.
  if (musicSource) originVol = musicSource->volume();
}

void AudioController::Start() {
  // A second audio object must not start a second track (its flags were never read either).
  if (IsDuplicate() || isMusicMute || !musicSource) return;
  musicSource->Play();
}

// Only a stored 1 means on; a missing entry counts as 1 and any other value is off.
bool AudioController::Music() const { return PreferenceStore::Current().GetInt(kMusicPreference, 1) == 1; }

void AudioController::SetMusic(bool on) {
  PreferenceStore& store = PreferenceStore::Current();
  store.SetInt(kMusicPreference, on ? 1 : 0);
  store.Save();
  isMusicMute = !on;
  if (!musicSource) return;
  // A new fade replaces a running one, so a late fade-out never stops music switched back on.
  if (fade_.IsRunning()) StopCoroutine(fade_);
  if (on) {
    // Music still fading out is not restarted: it keeps its place and rises from the volume it had
    // reached.
    if (!musicSource->isPlaying()) musicSource->Play();
    fade_ = StartCoroutine(FadeMusic(originVol, true, false));
  } else {
    fade_ = StartCoroutine(FadeMusic(0.f, false, true));
  }
}

bool AudioController::SFX() const { return PreferenceStore::Current().GetInt(kSfxPreference, 1) == 1; }

void AudioController::SetSFX(bool on) {
  PreferenceStore& store = PreferenceStore::Current();
  store.SetInt(kSfxPreference, on ? 1 : 0);
  store.Save();
  isSfxMute = !on;
}

void AudioController::PlaySfx(const AudioClip& clip) {
  if (isSfxMute || !sfxSource) return;
  sfxSource->SetVolume(kSfxVolume);
  sfxSource->PlayOneShot(clip);
}

void AudioController::PlaySoundGamePlay(const std::string& soundName) {
  if (isSfxMute) return;
  // There is no early exit, so clips that share a name all play. A name that is not in the list
  // plays nothing.
  for (const AudioClip& clip : soundGameplays) {
    if (clip.name == soundName) PlaySfx(clip);
  }
}

engine::Routine AudioController::FadeMusic(float target, bool easeIn, bool stopAtEnd) {
  const float from = musicSource ? musicSource->volume() : 0.f;
  float elapsed = 0.f;
  while (elapsed < kFadeSeconds) {
    co_await engine::NextFrame{};
    // The player may have gone during the wait, so it is checked again after every frame.
    if (!musicSource) co_return;
    elapsed += engine::Time::unscaledDeltaTime();
    const float t = std::min(1.f, elapsed / kFadeSeconds);
    // Both curves are quiet at the halfway point: a fade from 0 to 0.6 has reached 0.15 after half
    // a second, and a fade from 0.6 to 0 is also at 0.15.
    const float eased = easeIn ? t * t : 1.f - (1.f - t) * (1.f - t);
    musicSource->SetVolume(from + (target - from) * eased);
  }
  if (stopAtEnd && musicSource) musicSource->Stop();
}

}  // namespace mk
