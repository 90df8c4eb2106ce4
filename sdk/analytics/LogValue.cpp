#include "sdk/analytics/LogValue.h"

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
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  if (ec != std::errc{}) throw std::runtime_error("number does not format");
  std::string text(buffer, end);
  const auto e = text.find('e');
  std::string mantissa = text.substr(0, e);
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
    out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    return out;
  }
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
    if (d.unscaled > (INT64_MAX - 9) / 10 || d.scale >= 18) {
      if (seenPoint) continue;  // digits beyond what fits after the point are cut off
      return std::nullopt;
    }
    d.unscaled = d.unscaled * 10 + (c - '0');
    if (seenPoint) ++d.scale;
  }
  if (!seenDigit) return std::nullopt;
  if (negative) d.unscaled = -d.unscaled;
  return d;
}

double Decimal::ToDouble() const {
  double value = static_cast<double>(unscaled);
  for (int i = 0; i < scale; ++i) value /= 10;
  return value;
}

std::string Decimal::ToString() const {
  const bool negative = unscaled < 0;
  std::string digits = std::to_string(negative ? -static_cast<std::uint64_t>(unscaled) : unscaled);
  if (digits.size() <= scale) digits.insert(0, scale + 1 - digits.size(), '0');
  std::string out = negative ? "-" : "";
  if (scale == 0) return out + digits + ".0";
  const std::size_t whole = digits.size() - scale;
  return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

std::string FormatDouble(double value) { return FormatFloating(value); }
std::string FormatFloat(float value) { return FormatFloating(value); }

void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\f':
          out += "\\f";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          if (c < 0x20) {
            out += "\\u00";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xf]);
          } else {
            out.push_back(static_cast<char>(c));
          }
      }
      ++i;
      continue;
    }
    // A well-formed UTF-8 sequence passes as it is; anything else becomes U+FFFD,
    // so one bad text can never make a whole batch unwritable.
    const std::size_t length = c >= 0xf0 && c <= 0xf4   ? 4
                               : c >= 0xe0 && c <= 0xef ? 3
                               : c >= 0xc2 && c <= 0xdf ? 2
                                                        : 0;
    bool valid = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      valid = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
    }
    if (valid && length == 3) {
      const auto second = static_cast<unsigned char>(text[i + 1]);
      valid = !(c == 0xe0 && second < 0xa0) && !(c == 0xed && second >= 0xa0);
    }
    if (valid && length == 4) {
      const auto second = static_cast<unsigned char>(text[i + 1]);
      valid = !(c == 0xf0 && second < 0x90) && !(c == 0xf4 && second >= 0x90);
    }
    if (valid) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      out += "\xef\xbf\xbd";
      ++i;
    }
  }
  out.push_back('"');
}

std::string QuoteJson(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  AppendJsonString(out, text);
  return out;
}

std::string ToJsonText(const LogDictionary& dictionary) {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : dictionary) {
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, key);
    out += ':';
    std::visit(
        [&out](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::nullptr_t>) {
            out += "null";
          } else if constexpr (std::is_same_v<V, bool>) {
            out += v ? "true" : "false";
          } else if constexpr (std::is_same_v<V, std::int64_t>) {
            out += std::to_string(v);
          } else if constexpr (std::is_same_v<V, std::string>) {
            AppendJsonString(out, v);
          } else if constexpr (std::is_same_v<V, Decimal>) {
            out += v.ToString();
          } else if constexpr (std::is_same_v<V, double>) {
            out += FormatDouble(v);
          } else {
            out += FormatFloat(v);
          }
        },
        value);
  }
  out += '}';
  return out;
}

}  // namespace vantor
