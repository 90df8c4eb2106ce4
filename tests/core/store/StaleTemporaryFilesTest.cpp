#include <gtest/gtest.h>

#include <filesystem>

#include "platform/AtomicFile.h"
#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace mk {
namespace {

std::vector<std::string> TemporaryFiles(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".tmp-") != std::string::npos)
      names.push_back(entry.path().lexically_relative(folder).string());
  }
  return names;
}

// A kill between a save's temporary file and its rename leaves a full copy of
// the save (or of the SDK store, with its key) beside it; the next start removes them.
TEST(StaleTemporaryFilesTest, AStartRemovesWhatKilledWritesOfTheSavesAndTheSdkStoreLeft) {
  TempFolder dir;
  const std::vector<std::string> args = {
      "--headless", "--data-dir", dir.Path().string(), "--clock", "2027-03-01 10:00:00", "--script", "-"};
  GameRun first = RunGame(args, "run 4\nconsent accept\nrun 4\nsave 1000\nquit\n");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const auto store = dir / "data" / "Sdk" / "DataNew.txt";
  ASSERT_TRUE(std::filesystem::exists(dir / "data.dat"));
  ASSERT_TRUE(std::filesystem::exists(store));
  ASSERT_TRUE(TemporaryFiles(dir.Path()).empty());

  for (const auto& [target, copies] : std::vector<std::pair<std::filesystem::path, int>>{
           {dir / "data.dat", 3}, {dir / "dataBackUp.dat", 1}, {store, 4}}) {
    const auto content =
        engine::ReadFile(std::filesystem::exists(target) ? target : dir / "data.dat").value();
    for (int i = 0; i < copies; ++i) {
      const auto name = target.string() + ".tmp-kill0" + std::to_string(i);
      ASSERT_TRUE(engine::WriteFileAtomically(name, content));
    }
  }
  ASSERT_EQ(TemporaryFiles(dir.Path()).size(), 8u);

  GameRun second = RunGame(args, "run 8\nstate\nquit\n");
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(TemporaryFiles(dir.Path()), std::vector<std::string>{});
  EXPECT_NE(second.out.find("\"amount\":"), std::string::npos);
}

}  // namespace
}  // namespace mk
