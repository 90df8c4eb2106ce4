/*
 * Implements decimal numbers as a 64-bit integer with a scale, and writes binary floating-point
 * numbers as text. FromDouble prints the shortest fixed text and hands it to Parse, so both routes
 * obey the same limits. Addition and comparison first bring both sides to the larger scale through
 * Rescaled, and turn to doubles when that does not fit in 64 bits. FormatDouble and FormatFloat
 * share one template that works from the digits and exponent found by ShortestDigits.
 */
#include "sdk/core/Decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace vantor {
namespace {

// Shortest round-trip digits and the decimal exponent of the first digit:
// 0.00002 gives ("2", -5), 123.5 gives ("1235", 2).
template <class T>
std::pair<std::string, int> ShortestDigits(T value) {
  char buffer[64];
  // The overload follows T, which matters for float: 0.1f gives the single digit 1, but widened to
  // double it would give 0.10000000149011612.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  if (ec != std::errc{}) throw std::runtime_error("number does not format");
  std::string text(buffer, end);
  const auto e = text.find('e');
  std::string mantissa = text.substr(0, e);
  // Reads the signed exponent after the 'e', so "-05" becomes -5. Scientific format always writes
  // an 'e', so the search above cannot miss.
  const int exponent = std::atoi(text.c_str() + e + 1);
  std::string digits;
  for (char c : mantissa) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return {digits, exponent};
}

template <class T>
std::string FormatFloating(T value) {
  if (!std::isfinite(value)) return "0.0";  // JSON has no form for these; never produced by the records
  if (value == 0) return "0.0";
  const bool negative = value < 0;
  auto [digits, exponent] = ShortestDigits(std::fabs(value));
  std::string out = negative ? "-" : "";
  // The exponent is that of the first digit, so 0.0001 (-4) is still fixed-point, while 0.00002
  // (-5) becomes "2E-05" with the exponent padded to two digits.
  if (exponent < -4 || exponent >= 15) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += exponent < 0 ? "E-" : "E+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) out += "0";
    out += std::to_string(magnitude);
    return out;
  }
  if (exponent < 0) {
    // For 0.0123 the digits are "123" and the exponent is -2, so one zero goes between the point
    // and the digits.
    out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    return out;
  }
  // Number of digits before the point. 1500 has digits "15" and exponent 3, so whole is 4 and two
  // zeros are added: "1500.0". 123.5 has "1235" and whole 3, so the point falls inside the digits.
  const auto whole = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= whole) {
    out += digits + std::string(whole - digits.size(), '0') + ".0";
  } else {
    out += digits.substr(0, whole) + "." + digits.substr(whole);
  }
  return out;
}

}  // namespace

Decimal Decimal::FromDouble(double value) {
  if (!std::isfinite(value) || value == 0) return {};
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (ec != std::errc{}) return {};
  auto parsed = Parse(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
  // Parse refuses a whole part too large for 64 bits, such as 1e20, and the result is then zero.
  return parsed ? *parsed : Decimal{};
}

std::optional<Decimal> Decimal::Parse(std::string_view text) {
  if (text.empty()) return std::nullopt;
  bool negative = false;
  std::size_t i = 0;
  if (text[0] == '-' || text[0] == '+') {
    negative = text[0] == '-';
    i = 1;
  }
  Decimal d;
  bool seenPoint = false;
  bool seenDigit = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !seenPoint) {
      seenPoint = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    seenDigit = true;
    // The bound leaves room for any next digit, even 9, so the line that appends it cannot
    // overflow. Once a digit after the point is cut, unscaled and scale stop changing and all
    // later digits are cut too, though they are still checked for being digits.
    if (d.unscaled > (INT64_MAX - 9) / 10 || d.scale >= 18) {
      if (seenPoint) continue;  // digits beyond what fits after the point are cut off
      return std::nullopt;
    }
    d.unscaled = d.unscaled * 10 + (c - '0');
    if (seenPoint) ++d.scale;
  }
  // Refuses a lone sign or point, while ".5" and "5." both pass.
  if (!seenDigit) return std::nullopt;
  if (negative) d.unscaled = -d.unscaled;
  return d;
}

namespace {

// `d` with at least `scale` digits after the point; false when it would not fit.
bool Rescaled(Decimal d, std::uint8_t scale, std::int64_t& unscaled) {
  // With scales up to 18, the most Parse produces, 128 bits hold the product, so the range check
  // can come after the multiplications.
  __int128 value = d.unscaled;
  for (int i = d.scale; i < scale; ++i) value *= 10;
  if (value > INT64_MAX || value < INT64_MIN) return false;
  unscaled = static_cast<std::int64_t>(value);
  return true;
}

}  // namespace

Decimal Decimal::operator+(const Decimal& other) const {
  const std::uint8_t scale = std::max(this->scale, other.scale);
  std::int64_t a = 0, b = 0, sum = 0;
  // The order matters: a and b are added only after both have been rescaled. For 1.5 + 0.25 they
  // are 150 and 25, giving 175 at scale 2, or 1.75.
  if (!Rescaled(*this, scale, a) || !Rescaled(other, scale, b) || __builtin_add_overflow(a, b, &sum)) {
    return FromDouble(ToDouble() + other.ToDouble());  // beyond 18 digits: the nearest double's digits
  }
  return Decimal{sum, scale};
}

int Decimal::Compare(const Decimal& other) const {
  const std::uint8_t scale = std::max(this->scale, other.scale);
  std::int64_t a = 0, b = 0;
  if (!Rescaled(*this, scale, a) || !Rescaled(other, scale, b)) {
    const double x = ToDouble(), y = other.ToDouble();
    return x < y ? -1 : x > y ? 1 : 0;
  }
  return a < b ? -1 : a > b ? 1 : 0;
}

double Decimal::ToDouble() const {
  double value = static_cast<double>(unscaled);
  // Each division can round, so the result may differ slightly from the exact decimal; Compare
  // works on the integers where it can.
  for (int i = 0; i < scale; ++i) value /= 10;
  return value;
}

std::string Decimal::ToString() const {
  const bool negative = unscaled < 0;
  // Negating as unsigned also works for the smallest 64-bit value, whose magnitude does not fit a
  // signed one.
  std::string digits = std::to_string(negative ? -static_cast<std::uint64_t>(unscaled) : unscaled);
  // Pads so that at least one digit stands before the point: unscaled 5 with scale 2 becomes
  // "005", then "0.05".
  if (digits.size() <= scale) digits.insert(0, scale + 1 - digits.size(), '0');
  std::string out = negative ? "-" : "";
  if (scale == 0) return out + digits + ".0";
  const std::size_t whole = digits.size() - scale;
  return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

std::string FormatDouble(double value) { return FormatFloating(value); }
std::string FormatFloat(float value) { return FormatFloating(value); }

}  // namespace vantor
