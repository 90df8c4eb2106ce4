#pragma once

#include <memory>
#include <optional>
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

// Makes every sound from its name: the recipe the game's recipe book designs
// for it (registered at boot), and for any other name a short tone derived
// from the name, so every clip is distinct and always the same.
class ClipSynthesizer {
 public:
  static constexpr int kSampleRate = 44100;
  // The designed recipe of a name, or nothing for a name it does not design.
  using RecipeBook = std::optional<ClipRecipe> (*)(std::string_view name);

  // Sets the recipe book (nullptr: every name gets its derived tone); a new
  // book forgets the clips rendered so far.
  static void UseRecipes(RecipeBook book);
  static ClipRecipe Recipe(std::string_view name);
  static std::vector<float> Render(const ClipRecipe& recipe, std::string_view seedName,
                                   int sampleRate = kSampleRate);
  // The clip's length in seconds, without rendering it.
  static double Duration(std::string_view name);

  // The rendered clip, made once per name and kept for the run; thread-safe.
  static std::shared_ptr<const SynthClip> Get(std::string_view name);
};

}  // namespace engine::audio
