#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vantor {

// A base-ten number that keeps its scale: 4.99 stays 4.99 and 4.90 stays 4.90.
struct Decimal {
  std::int64_t unscaled = 0;
  std::uint8_t scale = 0;  // digits after the point

  // The shortest decimal text that reads back as `value` (0.1 is 0.1, not 0.1000000000000000055).
  static Decimal FromDouble(double value);
  // "12", "-4.99"; nothing for anything else.
  static std::optional<Decimal> Parse(std::string_view text);

  double ToDouble() const;
  // Always with a point: 0.0, 5.0, 4.99.
  std::string ToString() const;
  bool IsNegative() const { return unscaled < 0; }
  bool operator==(const Decimal&) const = default;
};

// One value of a record's dictionary. Float and double keep their own
// shortest forms; a decimal keeps its digits.
using LogValue = std::variant<std::nullptr_t, bool, std::int64_t, std::string, Decimal, double, float>;

// The record's serialised members in insertion order.
using LogDictionary = std::vector<std::pair<std::string, LogValue>>;

// Number texts of the wire: the shortest form that reads back to the same
// value, fixed-point from 0.0001 up to 1e15 (always with a point), exponent
// notation outside that range (2E-05, 1E+15).
std::string FormatDouble(double value);
std::string FormatFloat(float value);

// The dictionary as one JSON object without whitespace, members in order.
std::string ToJsonText(const LogDictionary& dictionary);
// A text as a JSON string literal; malformed UTF-8 becomes U+FFFD.
std::string QuoteJson(std::string_view text);
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace vantor
