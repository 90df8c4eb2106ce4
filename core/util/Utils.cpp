#include "core/util/Utils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "platform/Crypto.h"

namespace mk {
namespace {

int TruncateToInt(float value) {
  // Out-of-range and non-finite values give the smallest integer, as the x86 conversion does.
  if (!std::isfinite(value) || value >= 2147483648.0f || value < -2147483648.0f)
    return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

DateTime Utils::ConvertFromUnixTime(double timeStamp) {
  using namespace std::chrono;
  const double ms = std::round(timeStamp * 1000.0);
  const double lowest = static_cast<double>((ToolHelper::MinDate() - ToolHelper::Epoch()).count());
  const double highest = static_cast<double>(
      (DateTime{local_days{year{9999} / December / 31} + days{1} - milliseconds{1}} - ToolHelper::Epoch())
          .count());
  if (!(ms >= lowest && ms <= highest)) return ToolHelper::Epoch();
  return ToolHelper::Epoch() + milliseconds{static_cast<std::int64_t>(ms)};
}

int Utils::GetDays(float totalSeconds) { return TruncateToInt(totalSeconds / 86400.0f); }
int Utils::GetHours(float totalSeconds) { return TruncateToInt(totalSeconds / 3600.0f); }
int Utils::GetMinutes(float totalSeconds) { return TruncateToInt(std::fmod(totalSeconds / 60.0f, 60.0f)); }
int Utils::GetSeconds(float totalSeconds) { return TruncateToInt(std::fmod(totalSeconds, 60.0f)); }

std::u16string Utils::XOROperator(std::u16string_view input, std::u16string_view key) {
  if (key.empty()) throw std::invalid_argument("the scrambler key must not be empty");
  std::u16string output(input);
  for (std::size_t i = 0; i < output.size(); ++i)
    output[i] = static_cast<char16_t>(output[i] ^ key[i % key.size()]);
  return output;
}

namespace {

// Writes one code point as UTF-8 at `p` and returns the end; a lone
// surrogate is written as its own three bytes, as the two-step conversion did.
char* PutUtf8(char* p, char32_t code) {
  if (code < 0x80) {
    *p++ = static_cast<char>(code);
  } else if (code < 0x800) {
    *p++ = static_cast<char>(0xC0 | (code >> 6));
    *p++ = static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *p++ = static_cast<char>(0xE0 | (code >> 12));
    *p++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *p++ = static_cast<char>(0xF0 | (code >> 18));
    *p++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    *p++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (code & 0x3F));
  }
  return p;
}

void AppendUtf8(std::string& out, char32_t code) {
  char buffer[4];
  out.append(buffer, static_cast<std::size_t>(PutUtf8(buffer, code) - buffer));
}

// Reads the code point at `i` as Utf8ToUtf16 does (malformed input reads
// U+FFFD) and returns how many bytes it took.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& code) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const auto continuation = [&](std::size_t k) { return k < text.size() && (byte(k) & 0xC0) == 0x80; };
  const unsigned char lead = byte(i);
  code = 0xFFFD;
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF && continuation(i + 1)) {
    code = (char32_t(lead & 0x1F) << 6) | (byte(i + 1) & 0x3F);
    return 2;
  }
  if (lead >= 0xE0 && lead <= 0xEF && continuation(i + 1) && continuation(i + 2)) {
    code = (char32_t(lead & 0x0F) << 12) | (char32_t(byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F);
    if (code < 0x800) code = 0xFFFD;  // overlong form
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4 && continuation(i + 1) && continuation(i + 2) && continuation(i + 3)) {
    code = (char32_t(lead & 0x07) << 18) | (char32_t(byte(i + 1) & 0x3F) << 12) |
           (char32_t(byte(i + 2) & 0x3F) << 6) | (byte(i + 3) & 0x3F);
    if (code < 0x10000 || code > 0x10FFFF) code = 0xFFFD;
    return 4;
  }
  return 1;
}

// One pass over the bytes, from the key's unit `keyAt`, appended to `out`:
// each code point is split into UTF-16 units, each unit XOR-ed with the key's
// unit at its position, and the units joined back into UTF-8 (a high surrogate
// waits for the unit after it).
void ScrambleUnits(std::string_view input, const std::u16string& keyUnits, std::size_t keyAt,
                   std::string& out) {
  const std::size_t base = out.size();
  // Every input byte gives at most one unit and every unit at most three bytes.
  out.resize(base + input.size() * 3 + 4);
  char* p = out.data() + base;
  char32_t pendingHigh = 0;
  const auto emit = [&](char16_t raw) {
    const char16_t u = static_cast<char16_t>(raw ^ keyUnits[keyAt]);
    if (++keyAt == keyUnits.size()) keyAt = 0;
    if (pendingHigh) {
      if (u >= 0xDC00 && u <= 0xDFFF) {
        p = PutUtf8(p, 0x10000 + ((pendingHigh - 0xD800) << 10) + (u - 0xDC00));
        pendingHigh = 0;
        return;
      }
      p = PutUtf8(p, pendingHigh);
      pendingHigh = 0;
    }
    if (u >= 0xD800 && u <= 0xDBFF) {
      pendingHigh = u;
    } else {
      p = PutUtf8(p, u);
    }
  };
  std::size_t i = 0;
  while (i < input.size()) {
    const auto lead = static_cast<unsigned char>(input[i]);
    if (lead < 0x80 && !pendingHigh) {
      // The common case: an ASCII byte and a key unit.
      const char16_t u = static_cast<char16_t>(lead ^ keyUnits[keyAt]);
      if (u < 0x80) {
        *p++ = static_cast<char>(u);
        if (++keyAt == keyUnits.size()) keyAt = 0;
        ++i;
        continue;
      }
    }
    if (lead < 0x80) {
      emit(lead);
      ++i;
      continue;
    }
    char32_t code = 0;
    i += DecodeUtf8(input, i, code);
    if (code >= 0x10000) {
      code -= 0x10000;
      emit(static_cast<char16_t>(0xD800 + (code >> 10)));
      emit(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      emit(static_cast<char16_t>(code));
    }
  }
  if (pendingHigh) p = PutUtf8(p, pendingHigh);
  out.resize(static_cast<std::size_t>(p - out.data()));
}

// With an ASCII key, an ASCII byte is one unit and stays one ASCII byte, so
// the bytes are XOR-ed in place, words at a time, a block of whole key
// periods at a time (the key's phase is the same at each block's start).
// Stops at the first byte outside ASCII and returns how many bytes it did.
std::size_t ScrambleAsciiInPlace(char* text, std::size_t size, std::string_view key) {
  constexpr std::size_t kBlockAtLeast = 1024;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  const std::size_t period = key.size();
  const std::size_t block = (kBlockAtLeast + period - 1) / period * period;
  std::string pattern;
  pattern.reserve(block + 2 * period);
  while (pattern.size() < block + period) pattern += key;
  std::size_t done = 0;
  std::size_t phase = 0;
  while (done < size) {
    const std::size_t length = std::min(block, size - done);
    char* at = text + done;
    const char* mask = pattern.data() + phase;
    std::size_t j = 0;
    for (; j + 32 <= length; j += 32) {
      std::uint64_t words[4];
      std::uint64_t masks[4];
      std::memcpy(words, at + j, sizeof words);
      if ((words[0] | words[1] | words[2] | words[3]) & kHighBits) break;
      std::memcpy(masks, mask + j, sizeof masks);
      for (int w = 0; w < 4; ++w) words[w] ^= masks[w];
      std::memcpy(at + j, words, sizeof words);
    }
    for (; j + 8 <= length; j += 8) {
      std::uint64_t word = 0;
      std::uint64_t maskWord = 0;
      std::memcpy(&word, at + j, 8);
      if (word & kHighBits) break;
      std::memcpy(&maskWord, mask + j, 8);
      word ^= maskWord;
      std::memcpy(at + j, &word, 8);
    }
    for (; j < length; ++j) {
      if (static_cast<unsigned char>(at[j]) >= 0x80) return done + j;
      at[j] = static_cast<char>(at[j] ^ mask[j]);
    }
    done += length;
    phase = (phase + length) % period;
  }
  return done;
}

}  // namespace

std::string Utils::XOROperator(std::string_view input, std::string_view key) {
  std::string text(input);
  XOROperatorInPlace(text, key);
  return text;
}

void Utils::XOROperatorInPlace(std::string& text, std::string_view key) {
  const std::u16string keyUnits = Utf8ToUtf16(key);
  if (keyUnits.empty()) throw std::invalid_argument("the scrambler key must not be empty");
  const bool asciiKey =
      std::all_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  const std::size_t done = asciiKey ? ScrambleAsciiInPlace(text.data(), text.size(), key) : 0;
  if (done == text.size()) return;
  // From the first character outside ASCII on (or all of it, for a key
  // outside ASCII), through UTF-16 units; each byte done was one unit.
  std::string rest;
  ScrambleUnits(std::string_view(text).substr(done), keyUnits, done % keyUnits.size(), rest);
  text.resize(done);
  text += rest;
}

std::u16string Utils::Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t code = 0;
    i += DecodeUtf8(text, i, code);
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
  }
  return out;
}

std::string Utils::Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    AppendUtf8(out, code);
  }
  return out;
}

std::string Utils::GenerateRandomString(int length) {
  if (length <= 0) throw std::invalid_argument("Expected nonce to have positive length");
  std::string result;
  result.reserve(static_cast<std::size_t>(length));
  while (static_cast<int>(result.size()) < length) {
    for (std::uint8_t random : engine::Crypto::RandomBytes(16)) {
      if (static_cast<int>(result.size()) == length) break;
      if (random < kNonceCharset.size()) result.push_back(kNonceCharset[random]);
    }
  }
  return result;
}

std::string Utils::GenerateSHA256NonceFromRawNonce(std::string_view rawNonce) {
  return engine::Crypto::Sha256Hex(rawNonce);
}

}  // namespace mk
