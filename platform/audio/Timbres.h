#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/ClipSynthesizer.h"

// The timbres clip recipes are written in: each voice a ToneSegment of a
// note (in MIDI numbers) at a start time, and Finish to make the recipe.
namespace engine::audio {

inline double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Timbres the recipes are written in.
inline ToneSegment Bell(double start, double length, double note, float gain) {
  ToneSegment t;
  t.start = start;
  t.length = length;
  t.freqFrom = t.freqTo = Midi(note);
  t.sine = 0.85f;
  t.triangle = 0.15f;
  t.gain = gain;
  t.attack = 0.004;
  t.decay = length * 0.45;
  t.release = 0.02;
  return t;
}

inline ToneSegment Pluck(double start, double length, double note, float gain) {
  ToneSegment t = Bell(start, length, note, gain);
  t.sine = 0.3f;
  t.triangle = 0.5f;
  t.square = 0.2f;
  t.decay = length * 0.3;
  return t;
}

inline ToneSegment Chirp(double start, double length, double noteFrom, double noteTo, float gain) {
  ToneSegment t = Bell(start, length, noteFrom, gain);
  t.freqTo = Midi(noteTo);
  t.sine = 0.6f;
  t.square = 0.25f;
  t.triangle = 0.15f;
  t.decay = length * 0.6;
  return t;
}

inline ToneSegment Buzz(double start, double length, double note, float gain) {
  ToneSegment t = Bell(start, length, note, gain);
  t.sine = 0.4f;
  t.square = 0.6f;
  t.decay = length * 0.6;
  t.release = length * 0.3;
  return t;
}

// Noise shaped by a sweeping low-pass: whooshes, pops and crackles.
inline ToneSegment Whoosh(double start, double length, double cutoffFrom, double cutoffTo, float gain) {
  ToneSegment t;
  t.start = start;
  t.length = length;
  t.freqFrom = cutoffFrom;
  t.freqTo = cutoffTo;
  t.sine = 0.f;
  t.noise = 1.f;
  t.gain = gain;
  t.attack = length * 0.3;
  t.decay = 0.0;
  t.release = length * 0.6;
  return t;
}

inline double EndOf(const std::vector<ToneSegment>& tones) {
  double end = 0.0;
  for (const ToneSegment& t : tones) end = std::max(end, t.start + t.length);
  return end;
}

inline ClipRecipe Finish(std::vector<ToneSegment> tones, float peak = 0.8f) {
  ClipRecipe recipe;
  recipe.seconds = EndOf(tones);
  recipe.tones = std::move(tones);
  recipe.peak = peak;
  return recipe;
}

}  // namespace engine::audio
