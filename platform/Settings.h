#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// A settings file or override that cannot be applied: the message names the
// key (when there is one) and where it came from.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The game's settings: addresses, keys and switches. The content folder's
// settings.json lists every setting with its default value, whose JSON type is
// the setting's type (text, integer, boolean or number). A settings.json in the
// data folder overrides some of them, and `--set key=value` arguments override
// both. Unknown keys, ill-typed values and values outside a setting's range
// (window sizes, safe-area insets) in any of them are errors, and so is a file
// nested deeper than any settings file needs.
class Settings {
 public:
  static constexpr std::string_view kFileName = "settings.json";

  enum class Type { String, Integer, Boolean, Number };
  using Value = std::variant<std::string, std::int64_t, bool, double>;

  // Defaults from `defaultsFile`, then `userFile` when it exists, then each
  // "key=value" of `assignments`. Throws SettingsError.
  static Settings LoadFrom(const std::filesystem::path& defaultsFile, const std::filesystem::path& userFile,
                           const std::vector<std::string>& assignments);
  // The same with the content folder's and the data folder's settings.json.
  static Settings Load(const std::vector<std::string>& assignments);

  // The typed getters throw std::logic_error for an unknown key or another type:
  // both are programming errors.
  std::string GetString(std::string_view key) const;
  std::int64_t GetInt(std::string_view key) const;
  bool GetBool(std::string_view key) const;
  double GetDouble(std::string_view key) const;

  bool Contains(std::string_view key) const { return values_.find(key) != values_.end(); }
  std::optional<Type> TypeOf(std::string_view key) const;
  // Every setting, ordered by key.
  const std::map<std::string, Value, std::less<>>& Values() const { return values_; }

  // The application's settings. Current() throws std::logic_error (after
  // logging) when none are installed. SetCurrent does not take ownership.
  static const Settings& Current();
  static void SetCurrent(const Settings* settings);

 private:
  void ApplyFile(const std::filesystem::path& file);
  void ApplyAssignment(std::string_view assignment);
  const Value& Find(std::string_view key, Type wanted) const;

  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
