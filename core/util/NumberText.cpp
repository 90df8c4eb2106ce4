/*
 * Parses numbers by trimming the text, running std::from_chars and requiring it to consume
 * everything. One internal parser returns an error code; the throwing functions translate that
 * code into exceptions, and the Try form turns it into false.
 */
#include "core/util/NumberText.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace mk {
namespace {

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // std::from_chars rejects a leading '+', so one is dropped. In "+-5" it stays, which makes the
  // text fail instead of reading as -5.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

template <class T>
std::errc Parse(std::string_view raw, T& value) {
  const auto text = Trim(raw);
  if (text.empty()) return std::errc::invalid_argument;
  const char* end = text.data() + text.size();
  std::from_chars_result result;
  if constexpr (std::is_integral_v<T>) {
    result = std::from_chars(text.data(), end, value);
  } else {
    result = std::from_chars(text.data(), end, value, std::chars_format::general);
  }
  if (result.ec != std::errc{}) return result.ec;
  // A number followed by other characters, such as "12abc", stops early and is rejected.
  if (result.ptr != end) return std::errc::invalid_argument;
  if constexpr (std::is_floating_point_v<T>) {
    // An infinite result from a text without the letters of "inf" or "nan" means the digits
    // overflowed; spelled-out infinities and NaN are accepted.
    if (!std::isfinite(value) && text.find_first_of("iInN") == std::string_view::npos)
      return std::errc::result_out_of_range;
  }
  return std::errc{};
}

template <class T>
T ParseOrThrow(std::string_view text) {
  T value{};
  const auto error = Parse(text, value);
  if (error == std::errc{}) return value;
  if (error == std::errc::result_out_of_range)
    throw std::out_of_range("number out of range: \"" + std::string(text) + "\"");
  throw std::invalid_argument("not a number: \"" + std::string(text) + "\"");
}

}  // namespace

int NumberText::ParseInt(std::string_view text) { return ParseOrThrow<int>(text); }
float NumberText::ParseFloat(std::string_view text) { return ParseOrThrow<float>(text); }
double NumberText::ParseDouble(std::string_view text) { return ParseOrThrow<double>(text); }

bool NumberText::TryParseInt(std::string_view text, int& value) {
  int parsed = 0;
  if (Parse(text, parsed) != std::errc{}) return false;
  // Assigned only on success, so the caller's value survives a failed parse.
  value = parsed;
  return true;
}

}  // namespace mk
