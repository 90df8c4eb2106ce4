#pragma once

#include <string>

namespace engine::audio {

// A sound by name. Every clip is synthesized from its name, so a clip needs no
// file; an empty name is "no clip".
struct AudioClip {
  std::string name;

  AudioClip() = default;
  AudioClip(std::string clipName) : name(std::move(clipName)) {}
  AudioClip(const char* clipName) : name(clipName ? clipName : "") {}

  bool IsSet() const { return !name.empty(); }
  explicit operator bool() const { return IsSet(); }
  bool operator==(const AudioClip&) const = default;
};

}  // namespace engine::audio
