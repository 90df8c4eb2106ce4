#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vantor {

using Json = nlohmann::json;
// A point in time held in UTC, written as "yyyy-MM-dd HH:mm:sszzz".
using UtcDateTime = std::chrono::sys_seconds;

namespace json_util_detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
}  // namespace json_util_detail

// The SDK's one JSON convention. Typed values go through Encode/Decode:
// numbers, flags, texts, optionals (null when empty), date-times, lists, maps
// keyed by text, Json itself, and records with nlohmann to_json/from_json.
// Decoding is strict: a text where a number is asked for, a fraction where an
// integer is asked for, or an integer out of range does not decode.
class JsonUtil {
 public:
  static constexpr const char* kDateFormat = "yyyy-MM-dd HH:mm:sszzz";

  template <class T>
  static Json Encode(const T& value) {
    if constexpr (json_util_detail::IsOptional<T>::value) {
      return value ? Encode(*value) : Json(nullptr);
    } else if constexpr (std::is_same_v<T, UtcDateTime>) {
      return DateTimeToString(value);
    } else {
      return Json(value);
    }
  }

  template <class T>
  static std::optional<T> Decode(const Json& json) {
    try {
      if constexpr (json_util_detail::IsOptional<T>::value) {
        using Inner = typename T::value_type;
        if (json.is_null()) return std::optional<T>(std::in_place, std::nullopt);
        auto inner = Decode<Inner>(json);
        if (!inner) return std::nullopt;
        return T(std::move(*inner));
      } else if constexpr (std::is_same_v<T, Json>) {
        return json;
      } else if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) return std::nullopt;
        return json.get<bool>();
      } else if constexpr (std::is_integral_v<T>) {
        if (json.is_number_unsigned()) {
          auto v = json.get<std::uint64_t>();
          if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
          return static_cast<T>(v);
        }
        if (!json.is_number_integer()) return std::nullopt;
        auto v = json.get<std::int64_t>();
        if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            (v > 0 &&
             static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))) {
          return std::nullopt;
        }
        return static_cast<T>(v);
      } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) return std::nullopt;
        return json.get<T>();
      } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) return std::nullopt;
        return json.get<std::string>();
      } else if constexpr (std::is_same_v<T, UtcDateTime>) {
        if (!json.is_string()) return std::nullopt;
        return ParseDateTime(json.get<std::string>());
      } else {
        return json.get<T>();
      }
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }

  // JSON text of a value. Text outside ASCII stays as UTF-8 here; files are
  // written with DumpAscii.
  template <class T>
  static std::string ToJson(const T& value) {
    return Dump(Encode(value));
  }
  // nullopt when the text is not JSON or does not decode into T.
  template <class T>
  static std::optional<T> FromJson(std::string_view text) {
    auto json = Parse(text);
    if (!json) return std::nullopt;
    return Decode<T>(*json);
  }

  static std::string Dump(const Json& json);
  // Every character outside ASCII escaped as \uXXXX, so the text is 7-bit clean.
  static std::string DumpAscii(const Json& json);
  // nullopt when the text is not JSON, nests deeper than 64 levels or holds a
  // number beyond the range of a double.
  static std::optional<Json> Parse(std::string_view text);
  // As Parse, but every number with a fraction or an exponent comes back as
  // its own text ("120.50"), so a decimal keeps its digits.
  static std::optional<Json> ParseKeepingDecimals(std::string_view text);

  // "2026-12-27 09:05:00+00:00".
  static std::string DateTimeToString(UtcDateTime time);
  // Reads the same form with any offset ("+02:00", "-05:30", "Z").
  static std::optional<UtcDateTime> ParseDateTime(std::string_view text);
};

}  // namespace vantor
