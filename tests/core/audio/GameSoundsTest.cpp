/*
 * Checks the clips that the synthesizer renders from the registered recipes: length, loudness,
 * quiet ends, distinctness, pitch order and caching. The fixture registers the recipes before each
 * test body, and the tests then ask ClipSynthesizer for clips by name and measure the raw samples,
 * with Peak for loudness and CrossingRate for pitch. The name list is shared, so a name added
 * there falls under both the per-clip limits and the distinctness check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/audio/GameSounds.h"
#include "platform/audio/ClipSynthesizer.h"

using engine::audio::ClipSynthesizer;

namespace {

// Every name the game plays, plus the clips of the interface components.
const std::vector<std::string> kGameSounds = {
    "sfx_collect_coins",    "sfx_collect_gems", "sfx_collect_energy", "sfx_collect_experience",
    "sfx_spawn_manual",     "sfx_spawn_auto",   "sfx_cant_spawn",     "sfx_bubble_spawn",
    "sfx_bubble_break",     "sfx_bubble_get",   "sfx_cowebbed_break", "sfx_activate_timeskip",
    "sfx_lv_up_available",  "sfx_transition",   "sfx_task_can_done",  "sfx_task_complete",
    "sfx_button_click",     "sfx_popup",        "sfx_happy",          "LuckySpin_sfx",
    "LuckySpin_Reward_sfx", "sfx_merge_01",     "sfx_merge_02",       "sfx_merge_03",
    "sfx_merge_04",         "sfx_merge_05",     "sfx_merge_06",       "sfx_merge_07",
    "sfx_merge_08",
};

// Takes the largest absolute sample, so negative swings count too. An empty clip gives 0 and fails
// any lower bound set on the peak.
float Peak(const std::vector<float>& samples) {
  float peak = 0.f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

// Sign changes per second over the first `seconds`: tracks the pitch of a clip.
double CrossingRate(const std::vector<float>& samples, double seconds) {
  // Capped at the clip's length to keep the loop in bounds. The divisor stays `seconds`, so the
  // time after the end of a shorter clip counts as silence.
  const std::size_t n =
      std::min(samples.size(), static_cast<std::size_t>(seconds * ClipSynthesizer::kSampleRate));
  int crossings = 0;
  for (std::size_t i = 1; i < n; ++i) {
    // Zero counts as not negative, so -0.1, 0, 0.1 is one crossing and not two. A pure tone
    // crosses twice per cycle: 440 Hz gives a rate near 880.
    if ((samples[i - 1] < 0.f) != (samples[i] < 0.f)) ++crossings;
  }
  return crossings / seconds;
}

// The game's recipe book, as the boot gives it to the synthesizer.
class GameSounds : public ::testing::Test {
 protected:
  void SetUp() override { mk::RegisterGameSounds(); }
};

}  // namespace

TEST_F(GameSounds, EveryGameSoundIsAShortCleanAudibleClip) {
  for (const std::string& name : kGameSounds) {
    SCOPED_TRACE(name);
    const auto clip = ClipSynthesizer::Get(name);
    ASSERT_FALSE(clip->samples.empty());
    EXPECT_EQ(clip->sampleRate, ClipSynthesizer::kSampleRate);
    EXPECT_GT(clip->Seconds(), 0.03);
    EXPECT_LT(clip->Seconds(), 1.5);
    // The predicted duration must match the rendered length to within a millisecond.
    EXPECT_NEAR(clip->Seconds(), ClipSynthesizer::Duration(name), 1e-3);
    const float peak = Peak(clip->samples);
    EXPECT_GT(peak, 0.05f) << "inaudible";
    EXPECT_LE(peak, 0.9f) << "would clip";
    // Starts and ends at rest, so playing it never clicks.
    EXPECT_LT(std::fabs(clip->samples.front()), 0.02f);
    EXPECT_LT(std::fabs(clip->samples.back()), 0.02f);
  }
}

TEST_F(GameSounds, EveryNameSoundsDifferentAndTheSameEachTime) {
  std::vector<std::string> names = kGameSounds;
  // These names are not in the list above, yet each must give a non-empty clip of its own instead
  // of sharing one fallback sound.
  names.insert(names.end(), {"unknown_a", "unknown_b", "sfx_something_new"});
  std::set<std::vector<float>> distinct;
  for (const std::string& name : names) {
    const auto recipe = ClipSynthesizer::Recipe(name);
    const auto once = ClipSynthesizer::Render(recipe, name);
    EXPECT_EQ(once, ClipSynthesizer::Render(ClipSynthesizer::Recipe(name), name)) << name;
    EXPECT_FALSE(once.empty()) << name;
    // The set compares whole sample vectors, so two names with identical samples collapse into one
    // entry and the final size falls short.
    distinct.insert(once);
  }
  EXPECT_EQ(distinct.size(), names.size());
}

TEST_F(GameSounds, MergeSoundsRiseWithTheLevel) {
  double previous = 0.0;
  for (int level = 1; level <= 8; ++level) {
    const std::string name = "sfx_merge_0" + std::to_string(level);
    const double rate = CrossingRate(ClipSynthesizer::Get(name)->samples, 0.3);
    EXPECT_GT(rate, previous) << name;
    previous = rate;
  }
}

TEST_F(GameSounds, MusicLoopIsLongAndSeamless) {
  const auto music = ClipSynthesizer::Get(mk::kMusicLoop);
  EXPECT_NEAR(music->Seconds(), 19.2, 0.01);
  EXPECT_LE(Peak(music->samples), 0.9f);
  EXPECT_GT(Peak(music->samples), 0.1f);
  // The seam: the end runs into the start without a jump.
  EXPECT_LT(std::fabs(music->samples.back() - music->samples.front()), 0.02f);
}

TEST_F(GameSounds, ClipsAreMadeOncePerName) {
  // The results of Get are compared themselves, not the samples behind them, so a repeated request
  // must yield the same clip and not an equal copy.
  EXPECT_EQ(ClipSynthesizer::Get("sfx_collect_coins"), ClipSynthesizer::Get("sfx_collect_coins"));
  EXPECT_NE(ClipSynthesizer::Get("sfx_collect_coins"), ClipSynthesizer::Get("sfx_collect_gems"));
}
