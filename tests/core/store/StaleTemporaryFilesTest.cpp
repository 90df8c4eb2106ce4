/*
 * Checks that starting the game clears the temporary files that interrupted writes leave beside
 * its own files. Each test runs the game twice as a separate process on one folder. The first run
 * creates genuine files, the test then plants leftovers with ".tmp-" in their names, and the
 * second run has to remove them. The planted count is asserted before the second run, so an empty
 * result afterwards cannot come from leftovers that were not there.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/AtomicFile.h"
#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace mk {
namespace {

// Walks subfolders too, because some targets lie in data/Sdk and ads_inhouse. The order of a
// directory walk is unspecified, so callers compare a count, an empty list or a single name.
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
  // The first run must leave no temporary file of its own, or the count of planted ones below
  // would be off.
  ASSERT_TRUE(TemporaryFiles(dir.Path()).empty());

  for (const auto& [target, copies] : std::vector<std::pair<std::filesystem::path, int>>{
           {dir / "data.dat", 3}, {dir / "dataBackUp.dat", 1}, {store, 4}}) {
    // The backup may not exist after a single start; its leftover then gets the bytes of the main
    // save, so that it is still a complete save and not an empty file.
    const auto content =
        engine::ReadFile(std::filesystem::exists(target) ? target : dir / "data.dat").value();
    for (int i = 0; i < copies; ++i) {
      // Gives names such as data.dat.tmp-kill00 to data.dat.tmp-kill02, so several leftovers of
      // one target have to go, not just one.
      const auto name = target.string() + ".tmp-kill0" + std::to_string(i);
      ASSERT_TRUE(engine::WriteFileAtomically(name, content));
    }
  }
  // Three for the save, one for the backup and four for the SDK store. The count also shows that
  // the atomic writes above left no temporary files of their own.
  ASSERT_EQ(TemporaryFiles(dir.Path()).size(), 8u);

  GameRun second = RunGame(args, "run 8\nstate\nquit\n");
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(TemporaryFiles(dir.Path()), std::vector<std::string>{});
  EXPECT_NE(second.out.find("\"amount\":"), std::string::npos);
}

// Every file the game replaces by rename is on one list, and the start clears
// what a kill left beside each of them (the store's pending purchases, the
// notification schedule, the ad counters and creatives included).
TEST(StaleTemporaryFilesTest, AStartRemovesTheKilledWritesOfEveryFileReplacedByRename) {
  TempFolder dir;
  const std::vector<std::string> args = {"--headless",
                                         "--data-dir",
                                         dir.Path().string(),
                                         "--clock",
                                         "2027-03-01 10:00:00",
                                         "--set",
                                         "store.test_policy=approve",
                                         "--set",
                                         "store.test_delay=0",
                                         "--script",
                                         "-"};
  GameRun first = RunGame(args,
                          "run 4\nconsent accept\nrun 4\nstore buy com.marigold.kitchen.gempack1\n"
                          "run 2\nsave 1000\nquit\n");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  // The game prints this text when it replaces a file that the list lacks, so its absence covers
  // the files written during this run, whether or not they are named below.
  EXPECT_EQ(first.err.find("not on the list of replaced files"), std::string::npos) << first.err;
  for (const char* written : {"store_pending.json", "notifications.json", "ads_data.dat", "data.dat"})
    EXPECT_TRUE(std::filesystem::exists(dir / written)) << written;

  // The planted creative needs its parent folder, which the first run need not have made.
  std::filesystem::create_directories(dir / "ads_inhouse");
  // Only leftovers are planted for these names, not the targets themselves. A target such as
  // ads_inhouse/creative_1.png may be absent, and its leftover has to go all the same.
  const std::vector<std::filesystem::path> targets = {"store_pending.json",
                                                      "notifications.json",
                                                      "ads_data.dat",
                                                      "ads_inhouse_data.dat",
                                                      "ads_inhouse/creative_1.png",
                                                      "device_unique_id",
                                                      "data/Sdk/DataNew.txt",
                                                      "data.dat",
                                                      "dataBackUp.dat"};
  for (const auto& target : targets) {
    const auto name = (dir / target).string() + ".tmp-Kx9q2Z";
    ASSERT_TRUE(engine::WriteFileAtomically(name, "an earlier copy"));
  }
  ASSERT_EQ(TemporaryFiles(dir.Path()).size(), targets.size());
  // Planted after the count above, which covers the targets alone. It proves that the cleaning
  // goes by the listed files and not by the ".tmp-" pattern, which would delete a file the game
  // does not own.
  const auto kept = dir / "notes.txt.tmp-Kx9q2Z";  // a file of that form beside no replaced file
  ASSERT_TRUE(engine::WriteFileAtomically(kept, "the player's own"));

  GameRun second = RunGame(args, "run 4\nquit\n");
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(TemporaryFiles(dir.Path()), std::vector<std::string>{"notes.txt.tmp-Kx9q2Z"});
}

}  // namespace
}  // namespace mk
