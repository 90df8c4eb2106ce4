#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Singleton.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

namespace mk {

// The game's music and sound effects, and the player's two switches, kept in
// the preference store ("music_audio", "sfx_audio": 1 on, 0 off, on when
// absent). The first copy becomes the shared instance and is kept across scene
// loads; a later copy removes itself without ever starting music.
class AudioController final : public engine::PersistentSingleton<AudioController> {
 public:
  static constexpr std::string_view kMusicPreference = "music_audio";
  static constexpr std::string_view kSfxPreference = "sfx_audio";
  static constexpr float kSfxVolume = 0.5f;
  static constexpr float kFadeSeconds = 1.f;
  // The music player's volume in the audio object that Create builds.
  static constexpr float kMusicVolume = 0.6f;

  static AudioController* Instance() { return instance(); }

  // Builds the audio object: the controller with its music player (the music
  // loop) and its effect player as children, and a clip for every name the
  // game plays through PlaySoundGamePlay.
  static engine::GameObject* Create(engine::GameObject* parent = nullptr);
  static std::vector<std::string> GameplaySoundNames();

  bool isMusicMute = false;
  bool isSfxMute = false;
  engine::Ref<engine::audio::AudioSource> musicSource;
  engine::Ref<engine::audio::AudioSource> sfxSource;
  std::vector<engine::audio::AudioClip> soundGameplays;
  // The volume the music fades back up to.
  float originVol = 1.f;

  bool Music() const;
  // Stores the switch; on starts the music and fades it up to `originVol`
  // over a second of real time, off fades it out and then stops it.
  void SetMusic(bool on);
  bool SFX() const;
  void SetSFX(bool on);

  // Plays `clip` once on the effect player at the effect volume, unless
  // effects are off. Effects may overlap.
  void PlaySfx(const engine::audio::AudioClip& clip);
  // Plays every clip of `soundGameplays` named `soundName`.
  void PlaySoundGamePlay(const std::string& soundName);

 protected:
  void OnInstanceAwake() override;
  void OnEnable() override;
  void Start() override;

 private:
  engine::Routine FadeMusic(float target, bool easeIn, bool stopAtEnd);

  engine::RoutineHandle fade_;
};

}  // namespace mk
