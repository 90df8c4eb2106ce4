// The save against a bare durable write of the same bytes, and the table
// preparation of a start.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "core/config/FirebaseServiceController.h"
#include "core/store/DataController.h"
#include "core/store/SaveFile.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/Settings.h"

namespace {

class OfflineRemoteConfig final : public mk::IRemoteConfigService {
 public:
  void CheckDependencies(std::function<void(DependencyStatus)> done) override {
    done(DependencyStatus::UnavailableOther);
  }
  void Fetch(std::chrono::seconds, std::function<void(FetchResult)> done) override { done({false, "offline"}); }
  void Activate() override {}
  std::optional<std::string> GetValue(std::string_view) const override { return std::nullopt; }
};

// A data store in a fresh folder with the built-in tables.
struct Store {
  std::filesystem::path previousDataFolder = engine::DataFolder::Path();
  std::filesystem::path dir;
  engine::Settings settings;
  std::unique_ptr<engine::PreferenceStore> prefs;
  std::unique_ptr<engine::Application> app;
  mk::DataController* data = nullptr;

  Store()
      : dir(MakeDir()),
        settings(engine::Settings::LoadFrom(std::filesystem::path(MK_SOURCE_DATA_DIR) / "settings.json",
                                            dir / "none.json", {})) {
    engine::DataFolder::SetPath(dir);
    engine::Settings::SetCurrent(&settings);
    prefs = std::make_unique<engine::PreferenceStore>(dir / "prefs.sqlite3");
    engine::PreferenceStore::SetCurrent(prefs.get());
    mk::FirebaseServiceController::SetRemoteConfigService(std::make_shared<OfflineRemoteConfig>());
    app = std::make_unique<engine::Application>();
    data = engine::GameObject::Create("DataController")->AddComponent<mk::DataController>();
    app->RunFrames(1);
  }
  ~Store() {
    app.reset();
    mk::FirebaseServiceController::SetRemoteConfigService(nullptr);
    engine::PreferenceStore::SetCurrent(nullptr);
    prefs.reset();
    engine::Settings::SetCurrent(nullptr);
    engine::DataFolder::SetPath(previousDataFolder);
    std::filesystem::remove_all(dir);
  }
  static std::filesystem::path MakeDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mk-bench-XXXXXX").string();
    return mkdtemp(pattern.data());
  }

  // A new game whose board holds an item on each of the 63 cells.
  void FullBoard() {
    data->PrepareGameData();
    data->LoadLocalData();
    auto& board = data->gameData->IIDOnBoard;
    board.clear();
    for (int x = 0; x < 9; ++x) {
      for (int y = 0; y < 7; ++y) board.emplace_back("2_1_1", mk::Point{x, y});
    }
  }
};

void RawDurableReplace(const std::filesystem::path& path, const std::string& bytes) {
  const std::string temp = path.string() + ".tmp";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  fsync(fd);
  close(fd);
  std::rename(temp.c_str(), path.c_str());
  const int dirFd = open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  fsync(dirFd);
  close(dirFd);
}

void BM_SaveDataFullBoard(benchmark::State& state) {
  Store store;
  store.FullBoard();
  for (auto _ : state) store.data->SaveData(false);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(store.dir / "data.dat")));
}
BENCHMARK(BM_SaveDataFullBoard)->Unit(benchmark::kMicrosecond);

void BM_RawWriteFsyncRenameSameBytes(benchmark::State& state) {
  Store store;
  store.FullBoard();
  const std::string bytes = mk::SaveFile::Encode(*store.data->gameData, store.data->KEY);
  const auto path = store.dir / "raw.dat";
  for (auto _ : state) RawDurableReplace(path, bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_RawWriteFsyncRenameSameBytes)->Unit(benchmark::kMicrosecond);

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
    store.data->ListGameTasks.clear();
    store.data->MilestonesDatas.clear();
    state.ResumeTiming();
    store.data->PrepareGameData();
  }
}
BENCHMARK(BM_PrepareGameDataBuiltInTables)->Unit(benchmark::kMillisecond);

}  // namespace
