#pragma once

#include <filesystem>
#include <string>

#include "platform/Settings.h"

namespace mk::testing {

// The key the built-in settings scramble a save with, for tests that read or
// edit the save a game child left in its data folder.
inline std::string SaveKey() {
  return engine::Settings::LoadFrom(std::filesystem::path(MK_SOURCE_DATA_DIR) / "settings.json",
                                    "/nonexistent", {})
      .GetString("save.key");
}

}  // namespace mk::testing
