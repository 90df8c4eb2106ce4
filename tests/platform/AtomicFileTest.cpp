/*
 * Writes files into a temporary folder and checks their bytes, their mode and what else is left
 * there. A write goes to a temporary file beside the target and is then renamed over it, so
 * counting the folder's entries shows whether one stayed behind. Failures are forced with a
 * missing folder and with a folder in the target's place.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/AtomicFile.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  // The mask drops the file type and keeps the permission bits, so the result compares directly
  // with values such as 0600.
  return info.st_mode & 07777;
}

// Counts the direct entries, folders included, and does not look inside them.
size_t FileCount(const std::filesystem::path& folder) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

TEST(AtomicFileTest, WritesReplacesAndReadsBackExactBytes) {
  TempFolder folder;
  std::filesystem::path file = folder / "data.dat";
  // The length is given because the text starts with a zero byte, at which a plain C string would
  // end.
  const std::string binary("\0\x01\xff scrambled\n\r\0", 16);
  const std::string large(3 * 1024 * 1024 + 17, 'z');
  // The order matters: an empty file replaces 16 bytes and a short one replaces 3 MB, so old bytes
  // left at the end would show.
  for (const std::string& content : {binary, std::string(), large, std::string("short")}) {
    ASSERT_TRUE(engine::WriteFileAtomically(file, content));
    EXPECT_EQ(engine::ReadFile(file), content);
    EXPECT_EQ(FileCount(folder.Path()), 1u) << "a temporary file was left behind";
  }
}

TEST(AtomicFileTest, TheFileGetsExactlyTheGivenMode) {
  TempFolder folder;
  // This umask takes away the group and other bits, so 0644 would come out as 0600 if the mode
  // were only passed when the file is created. The old value is put back at the end for the other
  // tests.
  mode_t previous = umask(0077);
  struct Case {
    const char* name;
    mode_t mode;
  };
  const Case cases[] = {{"private", 0600}, {"shared", 0644}, {"owner-read", 0400}};
  for (const Case& c : cases) {
    ASSERT_TRUE(engine::WriteFileAtomically(folder / c.name, "x", c.mode));
    EXPECT_EQ(ModeOf(folder / c.name), c.mode) << c.name;
  }
  ASSERT_TRUE(engine::WriteFileAtomically(folder / "default", "x"));
  EXPECT_EQ(ModeOf(folder / "default"), 0600u);
  // Replacing a file gives it the new mode.
  ASSERT_TRUE(engine::WriteFileAtomically(folder / "shared", "y", 0600));
  EXPECT_EQ(ModeOf(folder / "shared"), 0600u);
  umask(previous);
}

TEST(AtomicFileTest, AFailedWriteLeavesNothingBehind) {
  TempFolder folder;
  LogCapture log;
  EXPECT_FALSE(engine::WriteFileAtomically(folder / "missing" / "data.dat", "x"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "data.dat"));

  // A folder in the way of the rename: the temporary file is removed again.
  std::filesystem::create_directory(folder / "taken");
  std::filesystem::create_directory(folder / "taken" / "inner");
  EXPECT_FALSE(engine::WriteFileAtomically(folder / "taken", "x"));
  // The one entry is the folder "taken" itself; "inner" lies deeper and is not counted.
  EXPECT_EQ(FileCount(folder.Path()), 1u);
}

TEST(AtomicFileTest, ReadingAMissingOrUnreadableFileGivesNothing) {
  TempFolder folder;
  EXPECT_EQ(engine::ReadFile(folder / "absent"), std::nullopt);
  LogCapture log;
  // A folder exists but cannot be read as a file, so unlike an absent file it is checked for a
  // warning.
  EXPECT_EQ(engine::ReadFile(folder.Path()), std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Cannot read"));
}

}  // namespace

namespace {

// What a write killed between its temporary file and the rename leaves behind.
TEST(AtomicFileTest, StaleTemporaryFilesOfAFileAreRemovedAndNothingElse) {
  TempFolder folder;
  const auto file = folder / "data.dat";
  ASSERT_TRUE(engine::WriteFileAtomically(file, "current"));
  // What matches is the file's full name, ".tmp-" and exactly six characters. "short" has five and
  // "1234567" seven, so both stay.
  const std::vector<std::string> stale = {"data.dat.tmp-a1B2c3", "data.dat.tmp-XXXXXX",
                                          "data.dat.tmp-000000"};
  const std::vector<std::string> kept = {"data.dat",
                                         "data.dat.tmp-short",
                                         "data.dat.tmp-1234567",
                                         "dataBackUp.dat.tmp-a1B2c3",
                                         "xdata.dat.tmp-a1B2c3",
                                         "data.dat.bak"};
  for (const auto& name : stale) ASSERT_TRUE(engine::WriteFileAtomically(folder / name, "old copy"));
  for (const auto& name : kept) {
    // Skipped so that it keeps the text "current", which is read back at the end.
    if (name == "data.dat") continue;
    ASSERT_TRUE(engine::WriteFileAtomically(folder / name, "other"));
  }
  // "folder" has six letters, so this name fits the pattern and it is kept for being a directory.
  std::filesystem::create_directory(folder / "data.dat.tmp-folder");

  EXPECT_EQ(engine::RemoveStaleTemporaryFiles(file), 3);
  for (const auto& name : stale) EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
  EXPECT_TRUE(std::filesystem::is_directory(folder / "data.dat.tmp-folder"));
  EXPECT_EQ(engine::ReadFile(file), "current");
  // A folder that does not exist counts as nothing to remove.
  EXPECT_EQ(engine::RemoveStaleTemporaryFiles(folder / "missing" / "data.dat"), 0);
}

}  // namespace
