#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::audio {

// One voice of a synthesized clip: a tone that glides from `freqFrom` to
// `freqTo` (exponentially, so a glide sounds even), blended from a sine, a
// soft square, a triangle and low-passed noise (whose cut-off follows the same
// glide). It rises over `attack`, then decays with time constant `decay`
// (0 holds the level) and fades out over `release` at its end.
struct ToneSegment {
  double start = 0.0;
  double length = 0.1;
  double freqFrom = 440.0;
  double freqTo = 440.0;
  float sine = 1.f;
  float square = 0.f;
  float triangle = 0.f;
  float noise = 0.f;
  float gain = 0.3f;
  double attack = 0.005;
  double decay = 0.0;
  double release = 0.01;
};

struct ClipRecipe {
  double seconds = 0.0;
  std::vector<ToneSegment> tones;
  // Effects are brought to one peak level so none is lost under another; 0
  // keeps the designed level (the music, which sits below the effects).
  float peak = 0.8f;
};

// Mono float samples in -1..1.
struct SynthClip {
  std::string name;
  int sampleRate = 0;
  std::vector<float> samples;
  double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

// Makes every sound of the game from its name: designed tones for the names
// the game uses, a light music loop, and for any other name a short tone
// derived from the name, so every clip is distinct and always the same.
class ClipSynthesizer {
 public:
  static constexpr int kSampleRate = 44100;
  // The background music: eight bars that loop seamlessly.
  static constexpr std::string_view kMusicLoop = "music_kitchen_loop";

  static ClipRecipe Recipe(std::string_view name);
  static std::vector<float> Render(const ClipRecipe& recipe, std::string_view seedName,
                                   int sampleRate = kSampleRate);
  // The clip's length in seconds, without rendering it.
  static double Duration(std::string_view name);

  // The rendered clip, made once per name and kept for the run; thread-safe.
  static std::shared_ptr<const SynthClip> Get(std::string_view name);
};

}  // namespace engine::audio
