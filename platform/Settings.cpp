/*
 * Builds one typed key/value table from three layers and serves it through typed getters. The
 * defaults file creates the keys and fixes their types; the user file and then the command-line
 * assignments may only replace values of keys that already exist. Every incoming value passes a
 * type check and then a range or word check before it is stored, and the first failure throws a
 * SettingsError naming the key and its source. Getters report misuse with std::logic_error
 * instead. The installed settings are a plain shared pointer that must be set before Current() is
 * called.
 */
#include "platform/Settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <span>

#include "platform/AtomicFile.h"
#include "platform/ContentFolder.h"
#include "platform/DataFolder.h"
#include "platform/JsonLimits.h"
#include "platform/Log.h"

namespace engine {
namespace {

// Not owned: the installed object must outlive its use through Current().
const Settings* gCurrent = nullptr;

// The phrases are worded to complete messages such as "must be {}" and "is not {}".
std::string_view TypeName(Settings::Type type) {
  switch (type) {
    case Settings::Type::String:
      return "a text";
    case Settings::Type::Integer:
      return "an integer";
    case Settings::Type::Boolean:
      return "a boolean";
    case Settings::Type::Number:
      return "a number";
  }
  return "?";
}

// Relies on the Type enumerators standing in the same order as the alternatives of Value: String
// 0, Integer 1, Boolean 2, Number 3. Reordering one without the other would mislabel every
// affected setting.
Settings::Type TypeOfValue(const Settings::Value& value) {
  return static_cast<Settings::Type>(value.index());
}

// Turns each way a file can fail (unreadable, too deep, malformed, not an object at the top) into
// a SettingsError, so callers can iterate the result as key/value pairs straight away.
nlohmann::json ParseObject(const std::filesystem::path& file, std::string_view source) {
  std::optional<std::string> text = ReadFile(file);
  if (!text) throw SettingsError(fmt::format("Settings: cannot read {}", source));
  std::optional<JsonProblem::Kind> problem;
  nlohmann::json json = ParseUntrustedJson(*text, &problem);
  if (problem == JsonProblem::Kind::TooDeep) {
    throw SettingsError(fmt::format("Settings: {} is nested deeper than {} levels", source, kJsonMaxDepth));
  }
  if (problem)
    throw SettingsError(fmt::format("Settings: {} is not valid JSON ({})", source, ToString(*problem)));
  if (!json.is_object()) throw SettingsError(fmt::format("Settings: {} must be a JSON object", source));
  return json;
}

// The JSON library keeps non-negative integers as unsigned 64-bit values, which can exceed the
// signed type stored here. 9223372036854775807 fits; 9223372036854775808 does not and is refused
// rather than wrapped to a negative number.
bool FitsInt64(const nlohmann::json& json) {
  return !json.is_number_unsigned() ||
         json.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
}

// A default value fixes the setting's type.
std::optional<Settings::Value> DefaultValue(const nlohmann::json& json) {
  // The spelling of a number decides its type: 5 makes an Integer setting, 5.0 a Number. A setting
  // meant to take fractions therefore needs a default with a decimal point or exponent. Null,
  // arrays and objects give nothing.
  if (json.is_string()) return Settings::Value{json.get<std::string>()};
  if (json.is_boolean()) return Settings::Value{json.get<bool>()};
  if (json.is_number_integer() && FitsInt64(json)) return Settings::Value{json.get<std::int64_t>()};
  if (json.is_number_float()) return Settings::Value{json.get<double>()};
  return std::nullopt;
}

// An override must have the setting's type; an integer is also a number.
std::optional<Settings::Value> ValueOfType(const nlohmann::json& json, Settings::Type type) {
  // The widening goes one way: 3 given for a Number is stored as 3.0, while 3.0 given for an
  // Integer is refused even though it is whole.
  switch (type) {
    case Settings::Type::String:
      if (json.is_string()) return Settings::Value{json.get<std::string>()};
      break;
    case Settings::Type::Integer:
      if (json.is_number_integer() && FitsInt64(json)) return Settings::Value{json.get<std::int64_t>()};
      break;
    case Settings::Type::Boolean:
      if (json.is_boolean()) return Settings::Value{json.get<bool>()};
      break;
    case Settings::Type::Number:
      if (json.is_number()) return Settings::Value{json.get<double>()};
      break;
  }
  return std::nullopt;
}

// Numeric settings with a range; a value outside it is refused like a value of
// the wrong type. A window edge of 1 or 2^31 pixels has no usable screen; a
// window edge of 0 asks for the size that fits the display.
struct Range {
  // Both bounds are inclusive. zeroAllowed admits 0 in addition to the range, for keys whose
  // minimum is above it.
  std::string_view key;
  double min;
  double max;
  bool zeroAllowed = false;
};
constexpr Range kRanges[] = {
    {"window.width", 64, 8192, true},
    {"window.height", 64, 8192, true},
    {"safe_area.top", 0, 2048},
    {"safe_area.bottom", 0, 2048},
};

const Range* RangeOf(std::string_view key) {
  for (const auto& range : kRanges) {
    if (range.key == key) return &range;
  }
  return nullptr;
}

// Text settings that take one of a few words; any other word is refused like
// a value of the wrong type.
struct Words {
  std::string_view key;
  std::span<const std::string_view> words;
};
// These arrays need static storage because kWords holds only spans pointing at them.
constexpr std::string_view kAdPolicies[] = {"player", "watch", "skip", "fail", "none"};
constexpr std::string_view kStorePolicies[] = {"ask", "approve", "cancel", "fail", "pending"};
constexpr Words kWords[] = {
    {"ads.test_policy", kAdPolicies},
    {"store.test_policy", kStorePolicies},
};

// An empty result means accepted, which includes keys that have no word list. The comparison is
// exact, so case matters: "Ask" for store.test_policy is refused with "one of ask, approve,
// cancel, fail, pending".
std::optional<std::string> NotOneOfItsWords(std::string_view key, const std::string& text) {
  for (const auto& choice : kWords) {
    if (choice.key != key) continue;
    if (std::find(choice.words.begin(), choice.words.end(), text) != choice.words.end()) return std::nullopt;
    std::string listed;
    for (std::string_view word : choice.words) listed += (listed.empty() ? "" : ", ") + std::string(word);
    return "one of " + listed;
  }
  return std::nullopt;
}

// The reason a value is refused for `key`, or nothing when it is in range.
std::optional<std::string> OutOfRange(std::string_view key, const Settings::Value& value) {
  // Text is judged by word list alone; the numeric ranges apply only to integers and numbers.
  if (const auto* text = std::get_if<std::string>(&value)) return NotOneOfItsWords(key, *text);
  const Range* range = RangeOf(key);
  if (!range) return std::nullopt;
  double number = 0;
  if (const auto* integer = std::get_if<std::int64_t>(&value)) {
    number = static_cast<double>(*integer);
  } else if (const auto* real = std::get_if<double>(&value)) {
    number = *real;
  } else {
    return std::nullopt;
  }
  // For window.width, 64 and 8192 pass and 63 fails here; 0 fails here too but is let through by
  // the next test. For safe_area.top, 0 already lies inside the range.
  if (number >= range->min && number <= range->max) return std::nullopt;
  if (range->zeroAllowed && number == 0) return std::nullopt;
  return range->zeroAllowed ? fmt::format("0 (fit the display) or from {} to {}", range->min, range->max)
                            : fmt::format("from {} to {}", range->min, range->max);
}

template <class T>
std::optional<T> ParseWhole(std::string_view text) {
  T value{};
  // from_chars stops at the first character it can't use, so success alone is not enough: "12px"
  // yields 12 with the end short of the text and is refused. It skips no leading blanks and takes
  // no plus sign, so " 5" and "+5" fail, as does a value too large for T.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<Settings::Value> ParseText(std::string_view text, Settings::Type type) {
  switch (type) {
    case Settings::Type::String:
      return Settings::Value{std::string(text)};
    case Settings::Type::Integer:
      if (auto value = ParseWhole<std::int64_t>(text)) return Settings::Value{*value};
      break;
    case Settings::Type::Boolean:
      // Only these exact spellings count; "True", "1" and "yes" are refused.
      if (text == "true") return Settings::Value{true};
      if (text == "false") return Settings::Value{false};
      break;
    case Settings::Type::Number:
      // from_chars also reads "inf" and "nan" as doubles, hence the finite check.
      if (auto value = ParseWhole<double>(text); value && std::isfinite(*value))
        return Settings::Value{*value};
      break;
  }
  return std::nullopt;
}

}  // namespace

// The order of the layers matters twice: later ones win, and the overrides need the defaults in
// place to know which keys exist and what type each has. With window.width at 1280 in the
// defaults, 0 in the user file and 1920 in an assignment, the result is 1920.
Settings Settings::LoadFrom(const std::filesystem::path& defaultsFile, const std::filesystem::path& userFile,
                            const std::vector<std::string>& assignments) {
  Settings settings;
  std::string source = fmt::format("defaults file {}", defaultsFile.string());
  nlohmann::json defaults = ParseObject(defaultsFile, source);
  for (const auto& [key, json] : defaults.items()) {
    std::optional<Value> value = DefaultValue(json);
    if (!value) {
      throw SettingsError(fmt::format(
          "Settings: \"{}\" in {} needs a text, integer, boolean or number default", key, source));
    }
    // Defaults face the same limits as overrides, so a bad one stops loading even if an override
    // would have replaced it.
    if (auto range = OutOfRange(key, *value)) {
      throw SettingsError(
          fmt::format("Settings: \"{}\" in {} must be {}, got {}", key, source, *range, json.dump()));
    }
    settings.values_.emplace(key, std::move(*value));
  }
  std::error_code ec;
  // The error_code form of exists() reports failure as false instead of throwing, so a path that
  // can't be examined counts as absent. Once the file is found, any problem in it is an error.
  if (!userFile.empty() && std::filesystem::exists(userFile, ec)) settings.ApplyFile(userFile);
  for (const std::string& assignment : assignments) settings.ApplyAssignment(assignment);
  return settings;
}

Settings Settings::Load(const std::vector<std::string>& assignments) {
  return LoadFrom(ContentFolder::File(kFileName), DataFolder::File(kFileName), assignments);
}

// Values are replaced one by one, so an error partway leaves the earlier ones applied. LoadFrom
// lets the exception through and its partly filled object is discarded.
void Settings::ApplyFile(const std::filesystem::path& file) {
  std::string source = fmt::format("settings file {}", file.string());
  nlohmann::json overrides = ParseObject(file, source);
  for (const auto& [key, json] : overrides.items()) {
    auto it = values_.find(key);
    if (it == values_.end())
      throw SettingsError(fmt::format("Settings: unknown key \"{}\" in {}", key, source));
    Type type = TypeOfValue(it->second);
    std::optional<Value> value = ValueOfType(json, type);
    if (!value) {
      throw SettingsError(
          fmt::format("Settings: \"{}\" in {} must be {}, got {}", key, source, TypeName(type), json.dump()));
    }
    if (auto range = OutOfRange(key, *value)) {
      throw SettingsError(
          fmt::format("Settings: \"{}\" in {} must be {}, got {}", key, source, *range, json.dump()));
    }
    it->second = std::move(*value);
  }
}

void Settings::ApplyAssignment(std::string_view assignment) {
  // Splits at the first '=', so the value may itself contain one: "a=b=c" sets key "a" to "b=c".
  // "a=" gives an empty value, which only a text setting can accept.
  size_t equals = assignment.find('=');
  if (equals == std::string_view::npos) {
    throw SettingsError(fmt::format("Settings: --set {} must have the form key=value", assignment));
  }
  std::string_view key = assignment.substr(0, equals);
  std::string_view text = assignment.substr(equals + 1);
  auto it = values_.find(key);
  if (it == values_.end()) throw SettingsError(fmt::format("Settings: unknown key \"{}\" in --set", key));
  Type type = TypeOfValue(it->second);
  std::optional<Value> value = ParseText(text, type);
  if (!value) {
    throw SettingsError(
        fmt::format("Settings: \"{}\" in --set must be {}, got \"{}\"", key, TypeName(type), text));
  }
  if (auto range = OutOfRange(key, *value)) {
    throw SettingsError(fmt::format("Settings: \"{}\" in --set must be {}, got \"{}\"", key, *range, text));
  }
  it->second = std::move(*value);
}

// The type must match exactly, with no widening on read: GetDouble on an Integer setting throws.
// The returned reference points into values_.
const Settings::Value& Settings::Find(std::string_view key, Type wanted) const {
  auto it = values_.find(key);
  if (it == values_.end()) throw std::logic_error(fmt::format("Settings: no setting \"{}\"", key));
  if (TypeOfValue(it->second) != wanted) {
    throw std::logic_error(fmt::format("Settings: \"{}\" is not {}", key, TypeName(wanted)));
  }
  return it->second;
}

std::string Settings::GetString(std::string_view key) const {
  return std::get<std::string>(Find(key, Type::String));
}
std::int64_t Settings::GetInt(std::string_view key) const {
  return std::get<std::int64_t>(Find(key, Type::Integer));
}
bool Settings::GetBool(std::string_view key) const { return std::get<bool>(Find(key, Type::Boolean)); }
double Settings::GetDouble(std::string_view key) const { return std::get<double>(Find(key, Type::Number)); }

std::optional<Settings::Type> Settings::TypeOf(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return TypeOfValue(it->second);
}

const Settings& Settings::Current() {
  if (!gCurrent) {
    Log::Error("No settings are installed");
    throw std::logic_error("Settings::Current() called before SetCurrent()");
  }
  return *gCurrent;
}

void Settings::SetCurrent(const Settings* settings) { gCurrent = settings; }

}  // namespace engine
