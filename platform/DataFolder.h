#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// The persistent data folder: saves, preferences and the SDK's files live here.
// It is $XDG_DATA_HOME/marigold-kitchen, else $HOME/.local/share/marigold-kitchen,
// unless the application sets another one at start (--data-dir).
class DataFolder {
 public:
  static constexpr std::string_view kFolderName = "marigold-kitchen";

  // The folder in use (absolute).
  static std::filesystem::path Path();
  // Uses `path` from now on (made absolute); an empty path restores the default.
  static void SetPath(const std::filesystem::path& path);
  // `name` inside the folder.
  static std::filesystem::path File(std::string_view name);

  // Creates the folder, and any missing parent, with mode 0700 (an existing one
  // is left as it is). False, with a logged reason, when that fails.
  static bool Ensure();

  // The default from the environment of this process.
  static std::filesystem::path DefaultPath();
  // The default for given values of XDG_DATA_HOME and HOME (empty when unset).
  // A relative XDG_DATA_HOME is ignored, as the XDG rules say.
  static std::filesystem::path DefaultPathFor(std::string_view xdgDataHome, std::string_view home);
};

}  // namespace engine
