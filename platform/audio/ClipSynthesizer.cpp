/*
 * Turns a clip name into samples and caches the result. Get looks in the cache, and on a miss
 * Recipe asks the installed recipe book or derives a tune from the name's hash, then Render mixes
 * the tones and sets the level. All randomness comes from the name, so a clip sounds the same in
 * every run. The cache is shared between threads under one mutex, and the book is swapped
 * atomically.
 */
#include "platform/audio/ClipSynthesizer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>

#include "platform/audio/Timbres.h"

namespace engine::audio {

namespace {

constexpr double kPi = 3.14159265358979323846;

std::atomic<ClipSynthesizer::RecipeBook> gBook{nullptr};

std::mutex& CacheMutex() {
  static std::mutex mutex;
  return mutex;
}

// The transparent comparator allows lookup by string_view without building a string.
std::map<std::string, std::shared_ptr<const SynthClip>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const SynthClip>, std::less<>> cache;
  return cache;
}

std::uint64_t HashName(std::string_view name) {
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : name) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

// A short tune for a name without its own design: two or three notes of a
// major pentatonic scale chosen by the name's hash.
ClipRecipe FromHash(std::string_view name) {
  static constexpr std::array<int, 5> kPentatonic = {0, 2, 4, 7, 9};
  std::uint64_t h = HashName(name);
  // Each draw takes a remainder and divides it away, so the next one sees fresh digits: from 23,
  // take(5) gives 3 and leaves 4. Changing the order or number of draws changes the tune of every
  // name that comes here.
  auto take = [&h](int n) {
    const int v = static_cast<int>(h % static_cast<std::uint64_t>(n));
    h /= static_cast<std::uint64_t>(n);
    return v;
  };
  const double root = 67.0 + kPentatonic[take(5)];
  const int notes = 2 + take(2);
  const bool rising = take(2) == 0;
  std::vector<ToneSegment> tones;
  for (int i = 0; i < notes; ++i) {
    const int degree = take(5);
    const double note = root + kPentatonic[degree] + (rising ? 2 * i : -2 * i);
    ToneSegment t = (take(2) == 0) ? Bell(0.07 * i, 0.16, note, 0.24f) : Pluck(0.07 * i, 0.14, note, 0.24f);
    tones.push_back(t);
  }
  return Finish(std::move(tones));
}

// The tanh flattens the sine's peaks but keeps its edges rounded; dividing by tanh(4) brings the
// peaks back to 1.
float SoftSquare(double phase) {
  static const double kNorm = std::tanh(4.0);
  return static_cast<float>(std::tanh(4.0 * std::sin(phase)) / kNorm);
}

float Triangle(double phase) { return static_cast<float>(2.0 / kPi * std::asin(std::sin(phase))); }

// Adds one tone on top of what `out` already holds; whatever runs past the end of the buffer is
// cut off.
void RenderTone(const ToneSegment& t, std::uint64_t seed, int sampleRate, std::vector<float>& out) {
  const std::size_t first = static_cast<std::size_t>(std::llround(t.start * sampleRate));
  const std::size_t count = static_cast<std::size_t>(std::llround(t.length * sampleRate));
  // A glide needs two positive frequencies; otherwise the tone stays at `freqFrom`.
  const double ratio = t.freqFrom > 0 && t.freqTo > 0 ? t.freqTo / t.freqFrom : 1.0;
  // At least 4 ms of fade, so that a tone does not end in a click.
  const double release = std::max(t.release, 0.004);
  double phase = 0.0;
  float lowPassed = 0.f;
  // xorshift never leaves 0, so the lowest bit is forced on.
  std::uint64_t noiseState = seed | 1;
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double time = static_cast<double>(i) / sampleRate;
    const double progress = t.length > 0 ? time / t.length : 1.0;
    // The glide is even in pitch, not in hertz: from 200 to 800 the ratio is 4, and halfway the
    // frequency is 200 * 2 = 400.
    const double freq = t.freqFrom * std::pow(ratio, progress);
    // Phase is summed step by step; computing it from time and the current frequency would distort
    // the glide.
    phase += 2.0 * kPi * freq / sampleRate;

    double envelope = t.attack > 0 ? std::min(1.0, time / t.attack) : 1.0;
    if (t.decay > 0 && time > t.attack) envelope *= std::exp(-(time - t.attack) / t.decay);
    const double left = t.length - time;
    if (left < release) envelope *= std::max(0.0, left / release);

    float sample = t.sine * static_cast<float>(std::sin(phase)) + t.square * SoftSquare(phase) +
                   t.triangle * Triangle(phase);
    if (t.noise > 0.f) {
      noiseState ^= noiseState << 13;  // xorshift: the same crackle every run
      noiseState ^= noiseState >> 7;
      noiseState ^= noiseState << 17;
      const float white = static_cast<float>(noiseState >> 40) / static_cast<float>(1u << 24) * 2.f - 1.f;
      // One-pole low-pass with its cutoff at the tone's frequency, so for noise the frequency sets
      // how bright it is.
      const float alpha = static_cast<float>(1.0 - std::exp(-2.0 * kPi * freq / sampleRate));
      lowPassed += alpha * (white - lowPassed);
      sample += t.noise * lowPassed;
    }
    out[first + i] += static_cast<float>(envelope) * t.gain * sample;
  }
}

}  // namespace

void ClipSynthesizer::UseRecipes(RecipeBook book) {
  // Setting the same book again keeps the cache. A new book empties it, since the same name may
  // now have another recipe; clips already handed out live on through their shared pointers.
  if (gBook.exchange(book) == book) return;
  std::lock_guard lock(CacheMutex());
  Cache().clear();
}

ClipRecipe ClipSynthesizer::Recipe(std::string_view name) {
  if (RecipeBook book = gBook.load()) {
    if (std::optional<ClipRecipe> designed = book(name)) return *std::move(designed);
  }
  return FromHash(name);
}

std::vector<float> ClipSynthesizer::Render(const ClipRecipe& recipe, std::string_view seedName,
                                           int sampleRate) {
  std::vector<float> samples(static_cast<std::size_t>(std::llround(recipe.seconds * sampleRate)), 0.f);
  const std::uint64_t seed = HashName(seedName);
  for (std::size_t i = 0; i < recipe.tones.size(); ++i) {
    // Each tone gets its own seed, so two noise tones in one clip do not repeat the same crackle.
    RenderTone(recipe.tones[i], seed + 0x9E3779B97F4A7C15ull * (i + 1), sampleRate, samples);
  }
  float peak = 0.f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  // Overlapping voices may add past full scale: a designed level is only ever brought down.
  const float target = recipe.peak > 0.f ? recipe.peak : std::min(peak, 0.9f);
  // A positive `recipe.peak` is met exactly, up or down. Without one, a measured peak of 1.4 is
  // scaled to 0.9 and one of 0.6 stays. Silence is skipped, as it would divide by zero.
  if (peak > 0.f && peak != target) {
    const float scale = target / peak;
    for (float& s : samples) s *= scale;
  }
  return samples;
}

double ClipSynthesizer::Duration(std::string_view name) { return Recipe(name).seconds; }

std::shared_ptr<const SynthClip> ClipSynthesizer::Get(std::string_view name) {
  std::mutex& mutex = CacheMutex();
  auto& cache = Cache();
  {
    // The lock covers just the lookup; rendering runs without it, so a slow clip does not hold up
    // other threads.
    std::lock_guard lock(mutex);
    if (auto it = cache.find(name); it != cache.end()) return it->second;
  }
  auto clip = std::make_shared<SynthClip>();
  clip->name = std::string(name);
  clip->sampleRate = kSampleRate;
  clip->samples = Render(Recipe(name), name, kSampleRate);
  std::lock_guard lock(mutex);
  // Another thread may have rendered the same clip meanwhile: keep the first.
  return cache.emplace(std::string(name), std::move(clip)).first->second;
}

}  // namespace engine::audio
