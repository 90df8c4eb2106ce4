/*
 * Packs a text into a small binary record stream and unpacks it again. Wrap writes the records
 * front to back; Unwrap walks the same order with one cursor and refuses at the first mismatch.
 * Both use the constants below, so a change to the layout has to be made in both.
 */
#include "monetization/NrbfString.h"

#include <array>
#include <cstdint>

namespace mk {
namespace {

constexpr std::uint8_t kHeaderRecord = 0x00;
constexpr std::uint8_t kStringRecord = 0x06;
constexpr std::uint8_t kEndRecord = 0x0B;
// Root id 1, header id -1, version 1.0.
constexpr std::array<std::uint8_t, 16> kHeaderFields{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                                                     1, 0, 0, 0, 0,    0,    0,    0};
// The same id, low byte first, as the root id that opens kHeaderFields.
constexpr std::array<std::uint8_t, 4> kObjectId{1, 0, 0, 0};

std::optional<std::string> Refuse(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}

}  // namespace

std::string NrbfString::Wrap(std::string_view text) {
  std::string out;
  // Framing adds at most 28 bytes for a 31-bit length: 1 + 16 + 1 + 4, up to 5 for the length, and
  // 1 at the end.
  out.reserve(text.size() + 28);
  out.push_back(static_cast<char>(kHeaderRecord));
  for (auto b : kHeaderFields) out.push_back(static_cast<char>(b));
  out.push_back(static_cast<char>(kStringRecord));
  for (auto b : kObjectId) out.push_back(static_cast<char>(b));
  std::uint64_t n = text.size();
  // Seven bits at a time, lowest first; the high bit means more follow. 300 becomes AC 02, and an
  // empty text still writes one 00.
  do {
    std::uint8_t byte = n & 0x7F;
    n >>= 7;
    if (n) byte |= 0x80;
    out.push_back(static_cast<char>(byte));
  } while (n);
  out.append(text);
  out.push_back(static_cast<char>(kEndRecord));
  return out;
}

std::optional<std::string> NrbfString::Unwrap(std::string_view bytes, std::string* error) {
  auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  std::size_t pos = 0;
  // At least 23 bytes, so the 22 fixed bytes below can be read without further bounds checks.
  if (bytes.size() < 1 + kHeaderFields.size() + 1 + kObjectId.size() + 1)
    return Refuse(error, "stream too short");
  if (at(pos++) != kHeaderRecord) return Refuse(error, "no stream header");
  for (auto b : kHeaderFields) {
    if (at(pos++) != b) return Refuse(error, "unexpected stream header fields");
  }
  if (at(pos++) != kStringRecord) return Refuse(error, "root is not a string");
  for (auto b : kObjectId) {
    if (at(pos++) != b) return Refuse(error, "unexpected string object id");
  }
  // 7-bit length: at most 5 bytes, and the value must fit a 31-bit signed length.
  std::uint64_t length = 0;
  for (int shift = 0;; shift += 7) {
    if (shift > 28) return Refuse(error, "string length too long");
    if (pos >= bytes.size()) return Refuse(error, "string length cut off");
    const std::uint8_t byte = at(pos++);
    length |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if (!(byte & 0x80)) break;
  }
  if (length > 0x7FFFFFFF) return Refuse(error, "string length out of range");
  if (length > bytes.size() - pos) return Refuse(error, "string runs past the data");
  std::string text(bytes.substr(pos, length));
  pos += length;
  if (pos >= bytes.size() || at(pos) != kEndRecord) return Refuse(error, "no end record after the string");
  return text;
}

}  // namespace mk
