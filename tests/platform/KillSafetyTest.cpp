// Writers killed with SIGKILL at random moments: what they reported as saved
// must be there afterwards, whole.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <random>

#include "platform/AtomicFile.h"
#include "platform/PreferenceStore.h"
#include "support/TempFolder.h"

using engine::PreferenceStore;

namespace {

constexpr std::uint32_t kSeed = 20261227;
constexpr int kRounds = 6;

// Texts long enough to span several database pages, so a torn write would show.
std::string TextFor(std::int32_t counter) {
  return fmt::format("{}:", counter) +
         std::string(3000 + counter % 5000, static_cast<char>('a' + counter % 26));
}

bool ReadCounter(int fd, std::int32_t& value) {
  return read(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value);
}

// Runs `work(reportFd)` in a child, lets it report between 1 and 150 counters,
// waits a random few microseconds more, kills it and returns the last counter
// it reported.
template <class Work>
std::int32_t RunAndKill(std::mt19937& rng, Work work) {
  int fds[2];
  if (pipe(fds) != 0) {
    ADD_FAILURE() << "pipe";
    return -1;
  }
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    work(fds[1]);
    _exit(3);  // the writers loop until killed
  }
  close(fds[1]);
  if (child < 0) {
    ADD_FAILURE() << "fork";
    close(fds[0]);
    return -1;
  }
  std::int32_t last = -1;
  std::int32_t value = 0;
  int reportsBeforeKill = std::uniform_int_distribution<int>(1, 150)(rng);
  for (int i = 0; i < reportsBeforeKill && ReadCounter(fds[0], value); ++i) last = value;
  usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(rng));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << status;
  // Counters reported just before the kill are still in the pipe.
  while (ReadCounter(fds[0], value)) last = value;
  close(fds[0]);
  return last;
}

TEST(KillSafetyTest, SavedPreferencesSurviveAKillAndAreNeverTorn) {
  TempFolder folder;
  std::filesystem::path file = folder / PreferenceStore::kFileName;
  std::mt19937 rng(kSeed);
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    std::int32_t reported = RunAndKill(rng, [&](int reportFd) {
      PreferenceStore store(file);
      std::int32_t counter = store.GetInt("counter");
      for (;;) {
        ++counter;
        store.SetInt("counter", counter);
        store.SetString("text", TextFor(counter));
        store.SetFloat("half", static_cast<float>(counter) * 0.5f);
        if (!store.Save()) _exit(2);
        if (write(reportFd, &counter, sizeof counter) != sizeof counter) _exit(4);
      }
    });
    ASSERT_GT(reported, 0);

    PreferenceStore store(file);
    std::int32_t counter = store.GetInt("counter", -1);
    EXPECT_GE(counter, reported);
    // One save holds all three keys of one step.
    EXPECT_EQ(store.GetString("text"), TextFor(counter));
    EXPECT_EQ(store.GetFloat("half"), static_cast<float>(counter) * 0.5f);
    EXPECT_EQ(store.Entries().size(), 3u);
  }
}

TEST(KillSafetyTest, AnAtomicallyWrittenFileIsAlwaysOneWholeVersion) {
  TempFolder folder;
  std::filesystem::path file = folder / "data.dat";
  auto contentFor = [](std::int32_t counter) {
    return fmt::format("{}|", counter) +
           std::string(100000 + 37 * (counter % 1000), static_cast<char>('A' + counter % 26));
  };
  std::mt19937 rng(kSeed);
  std::int32_t start = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    std::int32_t reported = RunAndKill(rng, [&](int reportFd) {
      for (std::int32_t counter = start + 1;; ++counter) {
        if (!engine::WriteFileAtomically(file, contentFor(counter))) _exit(2);
        if (write(reportFd, &counter, sizeof counter) != sizeof counter) _exit(4);
      }
    });
    ASSERT_GT(reported, start);

    std::optional<std::string> content = engine::ReadFile(file);
    ASSERT_TRUE(content.has_value());
    size_t bar = content->find('|');
    ASSERT_NE(bar, std::string::npos) << "torn file of " << content->size() << " bytes";
    std::int32_t counter = 0;
    std::from_chars(content->data(), content->data() + bar, counter);
    EXPECT_GE(counter, reported);
    EXPECT_EQ(*content, contentFor(counter));
    start = counter;
  }
}

}  // namespace
