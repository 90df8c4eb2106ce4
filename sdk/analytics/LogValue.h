#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "sdk/core/Decimal.h"

namespace vantor {

// One value of a record's dictionary. Float and double keep their own
// shortest forms; a decimal keeps its digits.
using LogValue = std::variant<std::nullptr_t, bool, std::int64_t, std::string, Decimal, double, float>;

// The record's serialised members in insertion order.
using LogDictionary = std::vector<std::pair<std::string, LogValue>>;

// The dictionary as one JSON object without whitespace, members in order.
std::string ToJsonText(const LogDictionary& dictionary);
// A text as a JSON string literal; malformed UTF-8 becomes U+FFFD.
std::string QuoteJson(std::string_view text);
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace vantor
