#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

// Where tests keep their scratch folders: build/test-tmp, inside the build
// tree, so a test never meets another checkout's files or the machine's /tmp.
inline std::filesystem::path TestTempRoot() {
  const std::filesystem::path dir = MK_TEST_TEMP_DIR;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

// A fresh folder under TestTempRoot(), removed with its content when the test ends.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (TestTempRoot() / "mk-test-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};
