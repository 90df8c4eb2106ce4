#pragma once

#include <filesystem>

#include "platform/LocalClock.h"
#include "sdk/core/VFile.h"
#include "support/TempFolder.h"

namespace vantor {

// A temporary persistent data folder for the SDK's files while it exists.
class SdkDataFolder {
 public:
  SdkDataFolder() { VFile::SetPersistentDataPath(folder_.Path()); }
  ~SdkDataFolder() { VFile::SetPersistentDataPath({}); }
  const std::filesystem::path& Path() const { return folder_.Path(); }
  std::filesystem::path DataFile() const { return folder_ / "data" / "Sdk" / "DataNew.txt"; }
  std::filesystem::path OldFile() const { return folder_ / "data" / "Sdk" / "Data.txt"; }

 private:
  TempFolder folder_;
};

// Installs a fixed clock for the length of a test.
class FixedClock {
 public:
  explicit FixedClock(engine::LocalClock::LocalTime start,
                      std::chrono::seconds offset = std::chrono::seconds{0})
      : clock_(start, offset) {
    engine::LocalClock::SetCurrent(&clock_);
  }
  ~FixedClock() { engine::LocalClock::SetCurrent(nullptr); }
  engine::TestLocalClock& clock() { return clock_; }

 private:
  engine::TestLocalClock clock_;
};

}  // namespace vantor
