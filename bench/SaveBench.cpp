// The save against a bare durable write of the same bytes, and the table
// preparation of a start.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench/BenchStore.h"
#include "core/config/FirebaseServiceController.h"
#include "core/store/DataController.h"
#include "core/store/SaveFile.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/Settings.h"

namespace {

using bench::Store;

// Writes the bytes beside the target under a ".tmp" name, syncs them, renames over the target,
// then syncs the folder. The temp file shares the target's folder because rename only replaces a
// file within one filesystem.
void RawDurableReplace(const std::filesystem::path& path, const std::string& bytes) {
  const std::string temp = path.string() + ".tmp";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  // The sync comes before the rename; otherwise a crash could leave the final name pointing at
  // contents that never reached the disk.
  fsync(fd);
  close(fd);
  std::rename(temp.c_str(), path.c_str());
  // A rename changes the folder, not the file, so the folder needs its own sync for the new name
  // to last.
  const int dirFd = open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  fsync(dirFd);
  close(dirFd);
}

void BM_SaveDataFullBoard(benchmark::State& state) {
  Store store;
  store.FullBoard();
  for (auto _ : state) store.data->SaveData(false);
  // The size is read once, from the file the last save left, and counted for every iteration; the
  // board does not change between saves.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(store.dir / "data.dat")));
}
BENCHMARK(BM_SaveDataFullBoard)->Unit(benchmark::kMicrosecond);

void BM_RawWriteFsyncRenameSameBytes(benchmark::State& state) {
  Store store;
  store.FullBoard();
  // Encoded once before the loop, so the timing holds only the file work; the encoding is timed by
  // BM_EncodeFullBoard.
  const std::string bytes = mk::SaveFile::Encode(*store.data->gameData, store.data->KEY);
  const auto path = store.dir / "raw.dat";
  for (auto _ : state) RawDurableReplace(path, bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_RawWriteFsyncRenameSameBytes)->Unit(benchmark::kMicrosecond);

// The full board with `items` records in all, the ones past the 63 cells in
// the inventory: the save and the bare write of its bytes, side by side, as
// the store grows.
void FillTo(Store& store, int items) {
  store.FullBoard();
  auto& inventory = store.data->gameData->IIDInInventory;
  // Counting starts at 63 because the board already holds that many: 63 adds nothing, 100 adds 37
  // and 5000 adds 4937.
  for (int i = 63; i < items; ++i) inventory.emplace_back("2_1_1", mk::Point{0, 0});
}

void BM_SaveDataItems(benchmark::State& state) {
  Store store;
  FillTo(store, static_cast<int>(state.range(0)));
  for (auto _ : state) store.data->SaveData(false);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(store.dir / "data.dat")));
}
BENCHMARK(BM_SaveDataItems)->Arg(63)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_RawWriteItems(benchmark::State& state) {
  Store store;
  FillTo(store, static_cast<int>(state.range(0)));
  const std::string bytes = mk::SaveFile::Encode(*store.data->gameData, store.data->KEY);
  const auto path = store.dir / "raw.dat";
  for (auto _ : state) RawDurableReplace(path, bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
// The sizes match those of BM_SaveDataItems, so each row here has its partner there; change both
// lists together.
BENCHMARK(BM_RawWriteItems)->Arg(63)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_EncodeFullBoard(benchmark::State& state) {
  Store store;
  store.FullBoard();
  for (auto _ : state) benchmark::DoNotOptimize(mk::SaveFile::Encode(*store.data->gameData, store.data->KEY));
}
BENCHMARK(BM_EncodeFullBoard)->Unit(benchmark::kMicrosecond);

void BM_PrepareGameDataBuiltInTables(benchmark::State& state) {
  Store store;
  for (auto _ : state) {
    state.PauseTiming();
    // Both lists are emptied off the clock, so each pass starts without the rows of the last one
    // and freeing them is not timed.
    store.data->ListGameTasks.clear();
    store.data->MilestonesDatas.clear();
    state.ResumeTiming();
    store.data->PrepareGameData();
  }
}
BENCHMARK(BM_PrepareGameDataBuiltInTables)->Unit(benchmark::kMillisecond);

}  // namespace
