// The data folder through the real binary: what the game creates there, and
// what it keeps when a file in it is damaged.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace {

// The fixed start time shows up in file names the game makes, which a test below matches. A save
// put aside within the first ten seconds is stamped 20270301-100000 to 20270301-100009.
constexpr const char* kClock = "2027-03-01 10:00:00";
// Eight game seconds with consent given in between, enough to leave a save and a preference store
// behind for the tests that then damage them.
constexpr const char* kFirstStart = "run 4\nconsent accept\nrun 4\nquit\n";

std::vector<std::string> GameArgs(const TempFolder& dir, std::vector<std::string> more = {}) {
  std::vector<std::string> args = {"--headless", "--data-dir", dir.Path().string(), "--clock", kClock,
                                   "--seed",     "1"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Uses lstat so that a link is judged by itself and not by its target. The mask drops the file
// type but keeps the setuid, setgid and sticky bits, so one of those also breaks a comparison with
// 0600. If lstat fails, the zeroed struct gives mode 0.
mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(DataFolderSafety, EveryFileTheGameCreatesIsPrivateWhateverTheUmask) {
  TempFolder dir;
  // With an empty umask nothing is stripped from the modes the game asks for, so a file created as
  // 0666 stays 0666 and is caught below.
  const mode_t previous = umask(0);
  const GameRun first = RunGame(GameArgs(dir, {"--script", "-"}), kFirstStart);
  const GameRun second = RunGame(GameArgs(dir, {"--frames", "300"}));
  // The umask belongs to the whole test process, so it is put back before the first ASSERT, which
  // could leave the function early.
  umask(previous);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_EQ(second.exitCode, 0) << second.err;
  ASSERT_TRUE(std::filesystem::exists(dir / "analytics.jsonl"));
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) {
    SCOPED_TRACE(entry.path().string());
    EXPECT_EQ(ModeOf(entry.path()), entry.is_directory() ? 0700u : 0600u);
    ++files;
  }
  // Directories are counted too. Without this floor the loop would pass on an empty folder.
  EXPECT_GT(files, 3);
}

// How many replies of a run hold `part`.
int RepliesWith(const GameRun& run, const std::string& part) {
  int count = 0;
  // Counts lines, not occurrences: a reply holding the part twice still adds one.
  for (const auto& line : run.Lines()) count += line.find(part) != std::string::npos ? 1 : 0;
  return count;
}

TEST(DataFolderSafety, APlayerWhoseSaveCannotBeReadIsToldOnceWhereItWasKept) {
  TempFolder dir;
  ASSERT_EQ(RunGame(GameArgs(dir, {"--script", "-"}), kFirstStart).exitCode, 0);
  // Both the save and its backup are replaced, so neither can stand in for the other. Each
  // temporary stream closes at the end of its statement, which puts the text on disk before the
  // game starts.
  for (const char* name : {"data.dat", "dataBackUp.dat"}) std::ofstream(dir / name) << "not a save at all";

  const std::string look = "run 8\nscenes\nfind MessagePanel\ntree MessagePanel\nquit\n";
  const GameRun damaged = RunGame(GameArgs(dir, {"--script", "-"}), look);
  ASSERT_EQ(damaged.exitCode, 0) << damaged.err;
  EXPECT_EQ(RepliesWith(damaged, R"("found":true)"), 1) << damaged.out;
  // The last digit of the seconds is left off because the save is put aside some frames after
  // 10:00:00; any second from 0 to 9 matches.
  EXPECT_EQ(RepliesWith(damaged, "data.dat.unreadable-20270301-10000"), 1) << damaged.out;
  EXPECT_EQ(RepliesWith(damaged, dir.Path().string()), 1) << "the panel names the folder";

  // Same folder, with nothing repaired by the test in between: the panel must not come back on the
  // next start.
  const GameRun next = RunGame(GameArgs(dir, {"--script", "-"}), "run 8\nscenes\nfind MessagePanel\nquit\n");
  ASSERT_EQ(next.exitCode, 0) << next.err;
  EXPECT_EQ(RepliesWith(next, R"("found":false)"), 1) << next.out;
}

// Counts occurrences anywhere in the text, overlapping ones included, since the search resumes one
// character on: "aa" is found twice in "aaa".
int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// A file that cannot be opened reads as an empty string, so comparing it with expected text fails
// without a separate check.
std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(DataFolderSafety, ADamagedPreferenceStoreSaysOnceWhatWasLostAndTheSaveSurvives) {
  TempFolder dir;
  ASSERT_EQ(RunGame(GameArgs(dir, {"--script", "-"}), kFirstStart).exitCode, 0);
  // SQLite's write-ahead log can hold changes not yet in the main file. With none left,
  // overwriting the main file damages the whole store.
  ASSERT_FALSE(std::filesystem::exists(dir / "prefs.sqlite3-wal"));
  std::ofstream(dir / "prefs.sqlite3", std::ios::binary | std::ios::trunc) << "this is not a database";

  const GameRun damaged = RunGame(GameArgs(dir, {"--frames", "300"}));
  ASSERT_EQ(damaged.exitCode, 0) << damaged.err;
  EXPECT_EQ(Read(dir / "prefs.sqlite3.corrupt-1"), "this is not a database");
  EXPECT_EQ(Count(damaged.err,
                  "preferences lost with the damaged store (kept as prefs.sqlite3.corrupt-1): "
                  "consent,purchases,live_events"),
            1)
      << damaged.err;
  // The pattern stops before the closing quote, so further names after these three would still
  // match.
  EXPECT_EQ(Count(Read(dir / "analytics.jsonl"),
                  R"({"event":"ErrorPreferencesLost","params":{"item_name":"consent,purchases,live_events)"),
            1);
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    EXPECT_EQ(entry.path().filename().string().find(".unreadable-"), std::string::npos)
        << "the save was read";

  const GameRun next = RunGame(GameArgs(dir, {"--frames", "300"}));
  ASSERT_EQ(next.exitCode, 0) << next.err;
  EXPECT_EQ(Count(next.err, "preferences lost"), 0) << next.err;
  // The log spans both runs, so a count of one means that the second start added no new event.
  EXPECT_EQ(Count(Read(dir / "analytics.jsonl"), "ErrorPreferencesLost"), 1);
}

// A store the surroundings keep from opening (here its log's place is taken)
// is not damage: the game stops with the reason and the file is left whole.
TEST(DataFolderSafety, AStoreThatCannotBeOpenedStopsTheStartAndIsLeftAlone) {
  TempFolder dir;
  ASSERT_EQ(RunGame(GameArgs(dir, {"--script", "-"}), kFirstStart).exitCode, 0);
  // The name must be free, because the test is about to put a directory there.
  ASSERT_FALSE(std::filesystem::exists(dir / "prefs.sqlite3-wal"));
  const std::string store = Read(dir / "prefs.sqlite3");
  std::filesystem::create_directory(dir / "prefs.sqlite3-wal");

  const GameRun blocked = RunGame(GameArgs(dir, {"--frames", "300"}));
  EXPECT_EQ(blocked.exitCode, 2) << blocked.err;
  EXPECT_NE(blocked.err.find("cannot start: the preference store"), std::string::npos) << blocked.err;
  EXPECT_EQ(Read(dir / "prefs.sqlite3"), store);
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite3.corrupt-1"));

  // The directory is removed so that the same store can open again. Consent is kept in that store,
  // so a missing popup below shows that its contents survived.
  std::filesystem::remove(dir / "prefs.sqlite3-wal");
  const GameRun later = RunGame(GameArgs(dir, {"--script", "-"}), "run 8\nstate\nquit\n");
  ASSERT_EQ(later.exitCode, 0) << later.err;
  EXPECT_EQ(Count(later.out, R"("consentPopup":false)"), 1) << "the consent answer was kept";
}

}  // namespace
