/*
 * Plays synthesized clips through SDL_mixer and hands out voice ids to address them afterwards.
 * Play gets a cached chunk from ChunkFor, takes a free channel from the music or effect range, and
 * writes a new id into channelVoice_ at that channel's index. SetVolume, Stop and IsPlaying go
 * back from id to channel through ChannelOf, so an id stops working once its channel is given to a
 * newer sound. The samples stay in sounds_, because the chunks play straight from them.
 */
#include "platform/audio/SdlMixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/audio/ClipSynthesizer.h"
#include "platform/audio/SilentAudioDevice.h"

namespace engine::audio {

namespace {
constexpr int kChannels = 32;
constexpr int kMusicChannels = 2;  // channels 0 and 1 are reserved for music
// SDL_mixer counts this in sample frames: at 44100 Hz one buffer lasts about 23 ms.
constexpr int kChunkBytes = 1024;

// Rounds to SDL_mixer's scale of 0 to 128: 0.5 gives 64, and 1.7 is clamped to 128.
int MixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}
}  // namespace

std::unique_ptr<AudioDevice> SdlMixerAudioDevice::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning("Audio: no audio output ({}); playing silently", SDL_GetError());
    return std::make_unique<SilentAudioDevice>();
  }
  // No format changes allowed: the chunks are made in exactly this format.
  if (Mix_OpenAudioDevice(ClipSynthesizer::kSampleRate, AUDIO_S16SYS, 2, kChunkBytes, nullptr, 0) != 0) {
    Log::Warning("Audio: no audio output ({}); playing silently", Mix_GetError());
    // The subsystem did start, so it is shut down again before the silent device takes over.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<SilentAudioDevice>();
  }
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(kMusicChannels);
  std::unique_ptr<SdlMixerAudioDevice> device(new SdlMixerAudioDevice());
  device->channelVoice_.assign(kChannels, 0);
  return device;
}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
  // Channels stop before their chunks go, and the chunks go while the mixer is still open.
  // Mix_FreeChunk leaves the samples alone: they belong to each Sound's pcm, which is destroyed
  // after this body.
  Mix_HaltChannel(-1);
  for (auto& [name, sound] : sounds_) Mix_FreeChunk(sound.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerAudioDevice::ChunkFor(const std::string& name) {
  if (auto it = sounds_.find(name); it != sounds_.end()) return it->second.chunk;
  std::shared_ptr<const SynthClip> clip = ClipSynthesizer::Get(name);
  Sound sound;
  sound.pcm.reserve(clip->samples.size() * 2);
  for (float s : clip->samples) {
    // Each mono sample is written twice, for left and right; 0.5 becomes 16384.
    const auto value = static_cast<short>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
    sound.pcm.push_back(value);
    sound.pcm.push_back(value);
  }
  // An empty clip is not stored, so the next request asks the synthesizer again; a chunk that
  // fails below stays stored as null and is not retried.
  if (sound.pcm.empty()) return nullptr;
  // The chunk points into `pcm`, whose buffer stays put once the sound is stored.
  Sound& stored = sounds_.emplace(name, std::move(sound)).first->second;
  stored.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(stored.pcm.data()),
                                   static_cast<Uint32>(stored.pcm.size() * sizeof(short)));
  if (!stored.chunk) Log::Warning("Audio: could not prepare \"{}\" ({})", name, Mix_GetError());
  return stored.chunk;
}

VoiceId SdlMixerAudioDevice::Play(const AudioClip& clip, float volume, AudioChannel channel, bool loop) {
  if (!clip.IsSet()) return 0;
  Mix_Chunk* chunk = ChunkFor(clip.name);
  if (!chunk) return 0;
  const int first = channel == AudioChannel::Music ? 0 : kMusicChannels;
  const int last = channel == AudioChannel::Music ? kMusicChannels : kChannels;
  int target = -1;
  for (int c = first; c < last && target < 0; ++c) {
    if (!Mix_Playing(c)) target = c;
  }
  if (target < 0) return 0;  // every voice busy: this sound is dropped
  // The volume is set before the sound starts so it never begins at the channel's old level.
  Mix_Volume(target, MixerVolume(volume));
  const int playing = Mix_PlayChannel(target, chunk, loop ? -1 : 0);
  if (playing < 0) return 0;
  const VoiceId id = nextId_++;
  channelVoice_[static_cast<std::size_t>(playing)] = id;
  return id;
}

int SdlMixerAudioDevice::ChannelOf(VoiceId voice) const {
  // 0 marks a channel without a voice, so searching for it would find an unused channel.
  if (voice == 0) return -1;
  auto it = std::find(channelVoice_.begin(), channelVoice_.end(), voice);
  return it == channelVoice_.end() ? -1 : static_cast<int>(it - channelVoice_.begin());
}

void SdlMixerAudioDevice::SetVolume(VoiceId voice, float volume) {
  // An id stays in the table after its sound ends, hence the extra check that the channel is still
  // playing.
  if (const int c = ChannelOf(voice); c >= 0 && Mix_Playing(c)) Mix_Volume(c, MixerVolume(volume));
}

void SdlMixerAudioDevice::Stop(VoiceId voice) {
  if (const int c = ChannelOf(voice); c >= 0) {
    Mix_HaltChannel(c);
    channelVoice_[static_cast<std::size_t>(c)] = 0;
  }
}

bool SdlMixerAudioDevice::IsPlaying(VoiceId voice) const {
  const int c = ChannelOf(voice);
  return c >= 0 && Mix_Playing(c) != 0;
}

}  // namespace engine::audio
