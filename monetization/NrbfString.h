#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mk {

// The binary stream that the ad counter files keep their JSON text in: a
// serialized-stream header, one string object and the end record. Only that
// exact three-record layout is read; bytes after the end record are stale
// leftovers of older, longer saves and are ignored.
class NrbfString {
 public:
  static std::string Wrap(std::string_view text);
  // The text, or nullopt (with the reason in `error`) for anything but the
  // strict layout: another record type or id, a length that runs past the
  // data or past 5 bytes of encoding, or a missing end record.
  static std::optional<std::string> Unwrap(std::string_view bytes, std::string* error = nullptr);
};

}  // namespace mk
