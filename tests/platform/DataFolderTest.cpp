/*
 * Checks how DataFolder picks its path and how it creates the folder on disk. DefaultPathFor is a
 * plain function of the two environment values, so it is tested without touching the environment.
 * SetPath changes state shared by the whole process, so the tests that use it finish by setting an
 * empty path, which brings the default back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/DataFolder.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using engine::DataFolder;

namespace {

mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(DataFolderTest, DefaultFollowsXdgThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/xdg/data", "/home/cook", "/xdg/data/marigold-kitchen"},
      {"", "/home/cook", "/home/cook/.local/share/marigold-kitchen"},
      // A relative XDG_DATA_HOME is invalid and ignored.
      {"relative/data", "/home/cook", "/home/cook/.local/share/marigold-kitchen"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DataFolder::DefaultPathFor(c.xdg, c.home), std::filesystem::path(c.expected)) << c.xdg;
  }
  // With neither value given there is still some path to use.
  EXPECT_FALSE(DataFolder::DefaultPathFor("", "").empty());
}

TEST(DataFolderTest, SetPathOverridesAndEmptyRestoresTheDefault) {
  DataFolder::SetPath("/srv/kitchen");
  EXPECT_EQ(DataFolder::Path(), std::filesystem::path("/srv/kitchen"));
  EXPECT_EQ(DataFolder::File("data.dat"), std::filesystem::path("/srv/kitchen/data.dat"));

  DataFolder::SetPath("relative/dir");
  EXPECT_TRUE(DataFolder::Path().is_absolute());
  // A relative path is resolved against the working directory at hand, and the result is
  // normalized.
  EXPECT_EQ(DataFolder::Path(), (std::filesystem::current_path() / "relative/dir").lexically_normal());

  DataFolder::SetPath({});
  EXPECT_EQ(DataFolder::Path(), DataFolder::DefaultPath());
}

TEST(DataFolderTest, EnsureCreatesMissingFoldersPrivately) {
  TempFolder temp;
  mode_t previous = umask(0);  // the mode must not depend on the umask
  DataFolder::SetPath(temp / "a" / "b" / "data");
  EXPECT_TRUE(DataFolder::Ensure());
  umask(previous);
  // The folders made on the way get the same owner-only mode as the last one. With the umask at 0,
  // a plain creation would have given 0777.
  EXPECT_EQ(ModeOf(temp / "a"), 0700u);
  EXPECT_EQ(ModeOf(temp / "a" / "b" / "data"), 0700u);
  // Running again is harmless, and an existing folder keeps its mode.
  std::filesystem::permissions(DataFolder::Path(), std::filesystem::perms(0750));
  EXPECT_TRUE(DataFolder::Ensure());
  EXPECT_EQ(ModeOf(DataFolder::Path()), 0750u);
  DataFolder::SetPath({});
}

TEST(DataFolderTest, EnsureFailsWhenAFileIsInTheWay) {
  TempFolder temp;
  std::ofstream(temp / "blocker") << "x";
  // The parent of "data" is a regular file, so the folder cannot be created. Ensure has to report
  // this by its result and in the log, not by throwing.
  DataFolder::SetPath(temp / "blocker" / "data");
  LogCapture log;
  EXPECT_FALSE(DataFolder::Ensure());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is not a folder"));
  DataFolder::SetPath({});
}

}  // namespace
