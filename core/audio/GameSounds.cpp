/*
 * Turns sound names into recipes, which are lists of short tones with start times in seconds and
 * pitches as MIDI note numbers. RegisterGameSounds hands GameRecipe to the synthesizer as its
 * lookup. GameRecipe asks Designed, which tries the fixed names first and the numbered merge
 * sounds last, and an unknown name yields no recipe. Nothing here keeps state, so a name gives the
 * same recipe each time.
 */
#include "core/audio/GameSounds.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/audio/ClipSynthesizer.h"
#include "platform/audio/Timbres.h"

namespace mk {

namespace {

using engine::audio::Bell;
using engine::audio::Buzz;
using engine::audio::Chirp;
using engine::audio::ClipRecipe;
using engine::audio::Finish;
using engine::audio::Midi;
using engine::audio::Pluck;
using engine::audio::ToneSegment;
using engine::audio::Whoosh;

// A merge: a rising chirp into a major arpeggio and a sparkle; each level
// starts a whole tone higher, so a better merge sounds brighter.
ClipRecipe Merge(int level) {
  // Level 1 has root 69 and level 8 has 83; levels past 12 stay at 91. At level 3 the chirp climbs
  // from 68 to 73 and the bells ring at 77, 80 and 85.
  const double root = 67.0 + 2.0 * std::clamp(level, 0, 12);
  return Finish({Chirp(0.0, 0.07, root - 5, root, 0.28f), Bell(0.06, 0.16, root + 4, 0.26f),
                 Bell(0.11, 0.2, root + 7, 0.24f), Bell(0.16, 0.3, root + 12, 0.2f)});
}

// Eight bars at 100 beats a minute over C, A minor, F and G: a soft pad, a
// plucked arpeggio, a round bass and quiet off-beat ticks. Every voice ends
// inside the loop, so the seam is silent-free and click-free.
ClipRecipe MusicLoop() {
  // 60 seconds / 100 beats = 0.6, so a bar lasts 2.4 seconds and the whole loop 19.2.
  constexpr double kBeat = 0.6;
  constexpr double kBar = 4 * kBeat;
  struct Chord {
    double root;
    std::array<double, 3> tones;
  };
  static constexpr std::array<Chord, 4> kChords = {{
      {48, {60, 64, 67}},  // C
      {45, {57, 60, 64}},  // A minor
      {41, {57, 60, 65}},  // F
      {43, {59, 62, 67}},  // G
  }};
  // Indices into a chord's three tones, one for each half beat of a bar, so every entry must stay
  // within 0 to 2.
  static constexpr std::array<int, 8> kArp = {0, 1, 2, 1, 0, 2, 1, 2};
  std::vector<ToneSegment> tones;
  for (int c = 0; c < 4; ++c) {
    const Chord& chord = kChords[static_cast<std::size_t>(c)];
    // Each chord holds for two bars, so the chords start at 0, 4.8, 9.6 and 14.4 seconds.
    const double chordStart = c * 2 * kBar;
    for (double note : chord.tones) {
      ToneSegment pad;
      pad.start = chordStart;
      pad.length = 2 * kBar;
      pad.freqFrom = pad.freqTo = Midi(note);
      pad.sine = 0.8f;
      pad.triangle = 0.2f;
      pad.gain = 0.05f;
      pad.attack = 0.5;
      pad.release = 0.6;
      tones.push_back(pad);
    }
    for (int bar = 0; bar < 2; ++bar) {
      const double barStart = chordStart + bar * kBar;
      for (int step = 0; step < 8; ++step) {
        // Adding 12 lifts the arpeggio an octave above the pad, so the two don't share notes: over
        // C the first pluck is 72.
        const double note = chord.tones[static_cast<std::size_t>(kArp[static_cast<std::size_t>(step)])] + 12;
        tones.push_back(Pluck(barStart + step * kBeat / 2, kBeat / 2, note, 0.09f));
      }
      for (int half = 0; half < 2; ++half) {
        // Two bass notes a bar, on the first and third beats, each lasting two beats. The fields
        // set below replace the bell's own tone and envelope to make it rounder.
        ToneSegment bass = Bell(barStart + half * 2 * kBeat, 2 * kBeat, chord.root, 0.16f);
        bass.sine = 0.7f;
        bass.triangle = 0.3f;
        bass.decay = kBeat;
        bass.release = 0.1;
        tones.push_back(bass);
      }
      for (int beat = 0; beat < 4; ++beat) {
        // The extra half beat puts the ticks between the beats, at 0.3, 0.9, 1.5 and 2.1 seconds
        // into the bar.
        ToneSegment tick = Whoosh(barStart + beat * kBeat + kBeat / 2, 0.05, 7000, 5000, 0.025f);
        tick.attack = 0.002;
        tick.decay = 0.015;
        tick.release = 0.01;
        tones.push_back(tick);
      }
    }
  }
  ClipRecipe recipe = Finish(std::move(tones), 0.f);
  // Fixes the length at exactly eight bars, so that the repeat comes in on the beat.
  recipe.seconds = 8 * kBar;
  return recipe;
}

// "sfx_merge_" followed by digits gives the level the digits spell.
bool MergeLevel(std::string_view name, int& level) {
  constexpr std::string_view kPrefix = "sfx_merge_";
  if (!name.starts_with(kPrefix) || name.size() == kPrefix.size()) return false;
  const std::string_view digits = name.substr(kPrefix.size());
  // The digits are read as decimal, so "08" gives 8. Trailing characters or a number too large for
  // int make the name unknown, and level may already have been written by then, so use it only
  // when the result is true.
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
  return error == std::errc() && end == digits.data() + digits.size();
}

// Assumes a match and clears found only at the very end, so each branch can return directly. The
// empty recipe returned with found false is not a sound. A new effect needs a branch here, and
// also an entry in AudioController::GameplaySoundNames if it is played through PlaySoundGamePlay.
ClipRecipe Designed(std::string_view name, bool& found) {
  found = true;
  if (name == kMusicLoop) return MusicLoop();
  if (name == "sfx_collect_coins") return Finish({Pluck(0.0, 0.08, 83, 0.25f), Bell(0.07, 0.3, 88, 0.28f)});
  if (name == "sfx_collect_gems")
    return Finish({Bell(0.0, 0.18, 84, 0.22f), Bell(0.05, 0.18, 88, 0.22f), Bell(0.1, 0.2, 91, 0.22f),
                   Bell(0.15, 0.35, 96, 0.2f)});
  if (name == "sfx_collect_energy") {
    // The rise lasts until 0.25 and the bell enters at 0.2, so the two overlap and leave no gap.
    ToneSegment rise = Chirp(0.0, 0.25, 64, 79, 0.24f);
    rise.decay = 0.0;
    rise.release = 0.08;
    return Finish({rise, Bell(0.2, 0.25, 84, 0.2f)});
  }
  if (name == "sfx_collect_experience")
    return Finish({Bell(0.0, 0.15, 72, 0.22f), Bell(0.06, 0.15, 76, 0.22f), Bell(0.12, 0.3, 79, 0.22f)});
  if (name == "sfx_spawn_manual")
    return Finish({Chirp(0.0, 0.09, 60, 74, 0.3f), Bell(0.07, 0.14, 79, 0.18f)});
  if (name == "sfx_spawn_auto")
    return Finish({Chirp(0.0, 0.08, 62, 72, 0.2f), Bell(0.06, 0.12, 76, 0.12f)}, 0.55f);
  // Two low buzzes, the second four semitones lower, with 0.02 seconds of silence between them so
  // that they are heard as separate knocks.
  if (name == "sfx_cant_spawn")
    return Finish({Buzz(0.0, 0.1, 52, 0.16f), Buzz(0.12, 0.16, 48, 0.16f)}, 0.55f);
  if (name == "sfx_bubble_spawn")
    return Finish(
        {Chirp(0.0, 0.06, 70, 79, 0.2f), Chirp(0.07, 0.06, 74, 84, 0.18f), Chirp(0.14, 0.08, 79, 88, 0.16f)});
  if (name == "sfx_bubble_break") {
    ToneSegment pop = Whoosh(0.0, 0.06, 6000, 1500, 0.35f);
    pop.attack = 0.002;
    return Finish({pop, Chirp(0.01, 0.08, 84, 72, 0.2f)});
  }
  if (name == "sfx_bubble_get") return Finish({Bell(0.0, 0.2, 81, 0.22f), Bell(0.08, 0.4, 88, 0.22f)});
  if (name == "sfx_cowebbed_break") {
    ToneSegment crackle = Whoosh(0.0, 0.14, 3000, 800, 0.3f);
    crackle.attack = 0.003;
    return Finish({crackle, Chirp(0.02, 0.18, 67, 55, 0.18f)});
  }
  if (name == "sfx_activate_timeskip") {
    // Climbs three octaves, and the closing bell starts at 0.3 on note 96, the pitch the sweep is
    // just reaching.
    ToneSegment sweep = Chirp(0.0, 0.35, 60, 96, 0.2f);
    sweep.decay = 0.0;
    sweep.release = 0.1;
    return Finish({Whoosh(0.0, 0.35, 600, 6000, 0.12f), sweep, Bell(0.3, 0.3, 96, 0.16f)});
  }
  // Three plucks climb a C major chord 0.1 seconds apart, then two bells sound together at 0.3 as
  // the held ending.
  if (name == "sfx_lv_up_available")
    return Finish({Pluck(0.0, 0.12, 72, 0.24f), Pluck(0.1, 0.12, 76, 0.24f), Pluck(0.2, 0.12, 79, 0.24f),
                   Bell(0.3, 0.5, 84, 0.26f), Bell(0.3, 0.5, 76, 0.12f)});
  if (name == "sfx_transition")
    return Finish({Whoosh(0.0, 0.45, 400, 3500, 0.22f), Whoosh(0.2, 0.3, 3500, 600, 0.12f)});
  if (name == "sfx_task_can_done") return Finish({Bell(0.0, 0.18, 79, 0.24f), Bell(0.1, 0.35, 84, 0.24f)});
  if (name == "sfx_task_complete")
    return Finish({Bell(0.0, 0.2, 72, 0.22f), Bell(0.08, 0.2, 76, 0.22f), Bell(0.16, 0.2, 79, 0.22f),
                   Bell(0.24, 0.5, 84, 0.24f)});
  if (name == "sfx_button_click") {
    ToneSegment click = Pluck(0.0, 0.05, 84, 0.2f);
    click.decay = 0.012;
    return Finish({click}, 0.6f);
  }
  if (name == "sfx_popup") return Finish({Chirp(0.0, 0.12, 67, 79, 0.2f)});
  if (name == "sfx_happy")
    return Finish({Bell(0.0, 0.12, 79, 0.2f), Bell(0.1, 0.12, 83, 0.2f), Bell(0.2, 0.3, 86, 0.2f)});
  if (name == "LuckySpin_sfx") {
    std::vector<ToneSegment> ticks;
    for (int i = 0; i < 6; ++i) {
      // The pitch alternates between 88 and 83 every 0.08 seconds, like a wheel passing its pegs.
      // The last tick starts at 0.4.
      ToneSegment tick = Pluck(0.08 * i, 0.05, 88 - (i % 2) * 5, 0.16f);
      tick.decay = 0.015;
      ticks.push_back(tick);
    }
    return Finish(std::move(ticks));
  }
  if (name == "LuckySpin_Reward_sfx")
    return Finish({Pluck(0.0, 0.1, 72, 0.22f), Pluck(0.09, 0.1, 76, 0.22f), Pluck(0.18, 0.1, 79, 0.22f),
                   Pluck(0.27, 0.1, 84, 0.22f), Bell(0.36, 0.6, 88, 0.24f), Bell(0.36, 0.6, 79, 0.12f)});
  int level = 0;
  if (MergeLevel(name, level)) return Merge(level);
  found = false;
  return {};
}

std::optional<ClipRecipe> GameRecipe(std::string_view name) {
  bool found = false;
  ClipRecipe recipe = Designed(name, found);
  if (!found) return std::nullopt;
  return recipe;
}

}  // namespace

// Passes a plain function, so there is no object to keep alive for the synthesizer.
// AudioController::Create calls this before it makes its clips.
void RegisterGameSounds() { engine::audio::ClipSynthesizer::UseRecipes(&GameRecipe); }

}  // namespace mk
