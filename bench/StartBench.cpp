// A headless start of the game binary to its first frame, beside its floor:
// the same binary, linked with the same libraries, printing its version.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/ScratchFolder.h"

namespace {

// Runs the game with `args`, its output thrown away; false when it fails.
bool RunGame(std::vector<std::string> args) {
  args.insert(args.begin(), MK_GAME_BINARY);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> FirstFrame(const std::filesystem::path& data) {
  return {"--headless",          "--frames",   "1",          "--seed", "7", "--clock",
          "2026-03-02 10:00:00", "--data-dir", data.string()};
}

// 0: a first start (nothing kept in the data folder); 1: a later start.
void BM_HeadlessStartFirstFrame(benchmark::State& state) {
  const bool later = state.range(0) != 0;
  const std::filesystem::path scratch = bench::NewScratchFolder();
  int n = 0;
  const std::filesystem::path kept = scratch / "kept";
  if (later && !RunGame(FirstFrame(kept))) state.SkipWithError("the game did not start");
  for (auto _ : state) {
    std::filesystem::path data = kept;
    if (!later) {
      state.PauseTiming();
      data = scratch / std::to_string(n++);
      state.ResumeTiming();
    }
    if (!RunGame(FirstFrame(data))) {
      state.SkipWithError("the game did not start");
      break;
    }
  }
  std::filesystem::remove_all(scratch);
  state.SetLabel(later ? "a later start" : "a first start");
}
BENCHMARK(BM_HeadlessStartFirstFrame)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SameLibrariesProcess(benchmark::State& state) {
  for (auto _ : state) {
    if (!RunGame({"--version"})) {
      state.SkipWithError("the game did not run");
      break;
    }
  }
}
BENCHMARK(BM_SameLibrariesProcess)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
