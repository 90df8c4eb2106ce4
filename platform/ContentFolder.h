#pragma once

#include <filesystem>

namespace engine {

// The folder of the game's built-in content (default settings, built-in
// tables): the repository's data/ folder unless the application sets another
// one at start (--content-dir).
class ContentFolder {
 public:
  static std::filesystem::path Path();
  // An empty path restores the default.
  static void SetPath(const std::filesystem::path& path);
  // `name` inside the folder.
  static std::filesystem::path File(const std::filesystem::path& name) { return Path() / name; }
};

}  // namespace engine
