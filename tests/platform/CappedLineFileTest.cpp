/*
 * Writes short lines through CappedLineFile and reads the files back, checking when the current
 * file is moved aside to the ".1" name and which permission bits both end up with. The caps are
 * small enough for a handful of lines to force the move. Both tests work in a temporary folder of
 * their own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/AtomicFile.h"
#include "platform/CappedLineFile.h"
#include "support/TempFolder.h"

namespace {

mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(CappedLineFileTest, RotatesAtItsSizeAndKeepsOneOlderFile) {
  TempFolder folder;
  const auto path = folder / "log.jsonl";
  {
    engine::CappedLineFile file(path, 10);
    // Each line is 4 bytes with its newline: two fit, the third starts a new file.
    for (const char* line : {"aaa", "bbb", "ccc", "ddd", "eee"}) ASSERT_TRUE(file.Append(line));
  }
  EXPECT_EQ(engine::ReadFile(path), "eee\n");
  // The move made for "eee" replaced the older file left by the move for "ccc", so "aaa" and "bbb"
  // are gone.
  EXPECT_EQ(engine::ReadFile(folder / "log.jsonl.1"), "ccc\nddd\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "log.jsonl.2"));

  // A later run counts what the file already holds.
  engine::CappedLineFile again(path, 10);
  // The file opens with 4 bytes in it: "fff" brings it to 8, and "ggg" would make 12, over the cap
  // of 10.
  ASSERT_TRUE(again.Append("fff"));
  ASSERT_TRUE(again.Append("ggg"));
  EXPECT_EQ(engine::ReadFile(path), "ggg\n");
  EXPECT_EQ(engine::ReadFile(folder / "log.jsonl.1"), "eee\nfff\n");
}

TEST(CappedLineFileTest, FilesArePrivateWhateverTheUmask) {
  TempFolder folder;
  // With no umask the modes below come from the class alone. The umask belongs to the whole
  // process, so it is put back afterwards.
  const mode_t previous = umask(0);
  {
    engine::CappedLineFile file(folder / "new.jsonl", 8);
    // Seven characters and the newline fill the cap of 8 exactly, so the next line needs a new
    // file.
    ASSERT_TRUE(file.Append("1234567"));
    ASSERT_TRUE(file.Append("rotated"));
  }
  std::ofstream(folder / "old.jsonl") << "x\n";
  std::filesystem::permissions(folder / "old.jsonl", std::filesystem::perms(0666));
  {
    engine::CappedLineFile file(folder / "old.jsonl");
    ASSERT_TRUE(file.Append("y"));
  }
  umask(previous);
  EXPECT_EQ(ModeOf(folder / "new.jsonl"), 0600u);
  EXPECT_EQ(ModeOf(folder / "new.jsonl.1"), 0600u);
  EXPECT_EQ(ModeOf(folder / "old.jsonl"), 0600u) << "a world-writable file from before stays open to all";
  EXPECT_EQ(engine::ReadFile(folder / "old.jsonl"), "x\ny\n");
}

}  // namespace
