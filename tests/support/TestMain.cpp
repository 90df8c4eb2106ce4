#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "support/TempFolder.h"

namespace {

// Every test process gets a home of its own in the build tree, so nothing a test
// does can reach the developer's real game folder. A test that writes into the
// default data folder (it forgot its own) fails the process, naming the files.
class OwnHome {
 public:
  OwnHome() {
    if (!home_.Path().empty()) {
      setenv("HOME", home_.Path().c_str(), 1);
      setenv("XDG_DATA_HOME", (home_.Path() / "share").c_str(), 1);
    }
  }

  // The files a test left in the default data folder.
  std::string Leftovers() const {
    std::string found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home_.Path() / "share", ec)) {
      if (entry.is_regular_file(ec)) found += "\n  " + entry.path().string();
    }
    return found;
  }

 private:
  TempFolder home_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  OwnHome home;
  // The game starts in the language of the system's locale: tests and the games they start speak
  // English whatever the developer's machine is set to. A test that wants another sets it itself.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES"}) unsetenv(variable);
  setenv("LANG", "C.UTF-8", 1);
  const int result = RUN_ALL_TESTS();
  if (const std::string left = home.Leftovers(); !left.empty()) {
    std::fprintf(stderr, "[error] a test wrote into the default data folder instead of its own:%s\n",
                 left.c_str());
    return 1;
  }
  return result;
}
