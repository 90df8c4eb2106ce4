// A settings.json in the data folder: it applies over the defaults or is
// refused with a SettingsError; every value that is kept is in its range.

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "fuzz/FuzzSupport.h"
#include "platform/ContentFolder.h"
#include "platform/Settings.h"

namespace {
std::filesystem::path gUserFile;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (std::filesystem::temp_directory_path() / "mk-fuzz-settings-XXXXXX").string();
  fuzz::Check(mkdtemp(pattern.data()) != nullptr, "a temporary folder");
  gUserFile = std::filesystem::path(pattern) / "settings.json";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(gUserFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    const auto settings =
        engine::Settings::LoadFrom(engine::ContentFolder::File("settings.json"), gUserFile, {});
    const auto width = settings.GetInt("window.width");
    const auto height = settings.GetInt("window.height");
    fuzz::Check(width >= 64 && width <= 8192 && height >= 64 && height <= 8192, "window sizes in range");
  } catch (const engine::SettingsError&) {
  }
  return 0;
}
