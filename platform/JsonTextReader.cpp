/*
 * Moves one cursor forward over the text, never back: each reader skips leading white space,
 * checks the bytes at the cursor, then either consumes a token or sets a failure flag that nothing
 * clears. Open and More walk lists and objects between them, with the nesting depth raised by the
 * first and lowered by the second at the closing bracket. Since More returns false both at the end
 * and on a fault, its callers must look at the flag after their loop.
 */
#include "platform/JsonTextReader.h"

#include <charconv>
#include <cstring>

namespace engine::json_detail {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length test comes first so that a sequence cut off by the end of the text is refused without
// reading past it.
bool Continuation(const char* at, const char* end, int count) {
  if (end - at < count) return false;
  for (int i = 0; i < count; ++i) {
    if ((static_cast<unsigned char>(at[i]) & 0xC0U) != 0x80U) return false;
  }
  return true;
}

// The length of the well-formed UTF-8 sequence at `at` (its lead byte is
// 0x80 or above), or 0.
int Utf8Length(const char* at, const char* end) {
  const auto lead = static_cast<unsigned char>(at[0]);
  // A missing second byte counts as 0. That passes the upper bounds for 0xED and 0xF4 below, but
  // Continuation then finds the sequence too short.
  const auto second = end - at > 1 ? static_cast<unsigned char>(at[1]) : 0U;
  int length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead == 0xE0) {
    // A smaller second byte would be an overlong form: E0 80 80 would spell U+0000 in three bytes.
    length = second >= 0xA0 ? 3 : 0;
  } else if (lead == 0xED) {
    // ED A0 and above would encode the surrogates U+D800 to U+DFFF, which UTF-8 excludes.
    length = second <= 0x9F ? 3 : 0;
  } else if (lead >= 0xE1 && lead <= 0xEF) {
    length = 3;
  } else if (lead == 0xF0) {
    length = second >= 0x90 ? 4 : 0;
  } else if (lead == 0xF4) {
    // Above F4 8F the code point would pass U+10FFFF.
    length = second <= 0x8F ? 4 : 0;
  } else if (lead >= 0xF1 && lead <= 0xF3) {
    length = 4;
  }
  return length != 0 && Continuation(at + 1, end, length - 1) ? length : 0;
}

}  // namespace

bool TextReader::AtEnd() {
  SkipSpace();
  return !failed_ && p_ == end_;
}

bool TextReader::Word(std::string_view word) {
  if (static_cast<std::size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0)
    return Fail();
  p_ += word.size();
  return true;
}

// False usually means another value comes next, with only white space consumed. A misspelt null
// such as "nul" also gives false, but sets the failure flag.
bool TextReader::TakeNull() {
  SkipSpace();
  if (p_ == end_ || *p_ != 'n') return false;
  return Word("null");
}

bool TextReader::ReadBool(bool& value) {
  SkipSpace();
  if (p_ == end_) return Fail();
  if (*p_ == 't') {
    value = true;
    return Word("true");
  }
  if (*p_ == 'f') {
    value = false;
    return Word("false");
  }
  return Fail();
}

bool TextReader::ReadNumber(Number& number) {
  SkipSpace();
  const char* start = p_;
  const bool negative = p_ != end_ && *p_ == '-';
  if (negative) ++p_;
  if (p_ == end_ || !IsDigit(*p_)) return Fail();
  // No leading zeros.
  if (*p_ == '0' && end_ - p_ > 1 && IsDigit(p_[1])) return Fail();
  std::uint64_t magnitude = 0;
  bool overflow = false;
  while (p_ != end_ && IsDigit(*p_)) {
    const auto digit = static_cast<std::uint64_t>(*p_ - '0');
    // For a next digit of 6 the limit is 1844674407370955160, so 18446744073709551616 overflows
    // while 18446744073709551615 still fits. Scanning goes on because a fraction or exponent may
    // follow, and then the wrapped magnitude is not used.
    if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) overflow = true;
    magnitude = magnitude * 10 + digit;
    ++p_;
  }
  bool real = false;
  if (p_ != end_ && *p_ == '.') {
    real = true;
    ++p_;
    if (p_ == end_ || !IsDigit(*p_)) return Fail();
    while (p_ != end_ && IsDigit(*p_)) ++p_;
  }
  if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
    real = true;
    ++p_;
    if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
    if (p_ == end_ || !IsDigit(*p_)) return Fail();
    while (p_ != end_ && IsDigit(*p_)) ++p_;
  }
  if (!real) {
    // Beyond 64 bits the document holds a double; left to the thorough reader.
    if (overflow) return Fail();
    // -9223372036854775808 has magnitude 2^63 and is the lowest value that fits; one further is
    // refused.
    if (negative && magnitude > std::uint64_t{1} << 63) return Fail();
    number.kind = negative ? Number::Kind::Negative : Number::Kind::Unsigned;
    number.magnitude = magnitude;
    return true;
  }
  double value = 0;
  // Converts again from the sign onwards, so the digits gathered above play no part. A value out
  // of range, such as 1e999, comes back as an error.
  const auto [end, error] = std::from_chars(start, p_, value);
  if (error != std::errc{} || end != p_ || !std::isfinite(value)) return Fail();
  number.kind = Number::Kind::Float;
  number.real = value;
  return true;
}

bool TextReader::ReadString(std::string& value) {
  SkipSpace();
  if (p_ == end_ || *p_ != '"') return Fail();
  ++p_;
  value.clear();
  while (true) {
    // The plain run up to the next quote, escape, control or non-ASCII byte.
    const char* run = p_;
    while (p_ != end_) {
      const auto u = static_cast<unsigned char>(*p_);
      if (u < 0x20 || u >= 0x80 || u == '"' || u == '\\') break;
      ++p_;
    }
    value.append(run, p_);
    if (p_ == end_) return Fail();
    const auto u = static_cast<unsigned char>(*p_);
    if (u == '"') {
      ++p_;
      return true;
    }
    if (u < 0x20) return Fail();
    if (u >= 0x80) {
      const int length = Utf8Length(p_, end_);
      if (length == 0) return Fail();
      value.append(p_, p_ + length);
      p_ += length;
      continue;
    }
    // An escape; \u is left to the thorough reader.
    if (end_ - p_ < 2) return Fail();
    char c = 0;
    switch (p_[1]) {
      case '"':
        c = '"';
        break;
      case '\\':
        c = '\\';
        break;
      case '/':
        c = '/';
        break;
      case 'b':
        c = '\b';
        break;
      case 'f':
        c = '\f';
        break;
      case 'n':
        c = '\n';
        break;
      case 'r':
        c = '\r';
        break;
      case 't':
        c = '\t';
        break;
      default:
        return Fail();
    }
    value += c;
    p_ += 2;
  }
}

bool TextReader::ReadKey(std::string_view& key) {
  if (!ReadString(key_)) return false;
  SkipSpace();
  if (p_ == end_ || *p_ != ':') return Fail();
  ++p_;
  key = key_;
  return true;
}

bool TextReader::Open(char bracket) {
  SkipSpace();
  if (p_ == end_ || *p_ != bracket) return Fail();
  if (++depth_ > kJsonMaxDepth) return Fail();
  ++p_;
  return true;
}

// For [1,2] the first call takes no comma, the second consumes it and the third takes the bracket.
// In [1,] the second call still returns true, and the element read then fails on the bracket.
bool TextReader::More(char close, bool& first) {
  SkipSpace();
  if (p_ == end_) return Fail();
  if (*p_ == close) {
    ++p_;
    --depth_;
    return false;
  }
  if (first) {
    first = false;
    return true;
  }
  if (*p_ != ',') return Fail();
  ++p_;
  return true;
}

// Recurses for nested values, and Open's depth limit bounds that recursion.
bool TextReader::Skip() {
  SkipSpace();
  if (p_ == end_) return Fail();
  switch (*p_) {
    case '"': {
      std::string ignored;
      return ReadString(ignored);
    }
    case '[': {
      if (!Open('[')) return false;
      bool first = true;
      while (More(']', first)) {
        if (!Skip()) return false;
      }
      return !failed_;
    }
    case '{': {
      if (!Open('{')) return false;
      bool first = true;
      std::string_view key;
      while (More('}', first)) {
        if (!ReadKey(key) || !Skip()) return false;
      }
      return !failed_;
    }
    case 't':
      return Word("true");
    case 'f':
      return Word("false");
    case 'n':
      return Word("null");
    default: {
      Number ignored;
      return ReadNumber(ignored);
    }
  }
}

}  // namespace engine::json_detail
