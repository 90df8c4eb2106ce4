#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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
  // Exact, with the larger scale of the two: 4.99 + 5 is 9.99, -1 + 2.50 is 1.50.
  Decimal operator+(const Decimal& other) const;
  // By value: -1, 0 or 1 (4.9 and 4.90 compare equal).
  int Compare(const Decimal& other) const;
  // The same digits and scale.
  bool operator==(const Decimal&) const = default;
};

// Number texts of the wire: the shortest form that reads back to the same
// value, fixed-point from 0.0001 up to 1e15 (always with a point), exponent
// notation outside that range (2E-05, 1E+15).
std::string FormatDouble(double value);
std::string FormatFloat(float value);

}  // namespace vantor
