#pragma once

// A data store in a fresh folder with the built-in tables, for benchmarks
// that need the game's data.

#include <filesystem>
#include <memory>

#include "bench/ScratchFolder.h"
#include "core/art/GameArt.h"
#include "core/config/FirebaseServiceController.h"
#include "core/store/DataController.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/Settings.h"

namespace bench {

// Remote configuration as the game has it with no address set: available, and
// every fetch answers that there is nothing to fetch, so the built-in tables
// are read (an unavailable service would be logged as an error).
class OfflineRemoteConfig final : public mk::IRemoteConfigService {
 public:
  void CheckDependencies(std::function<void(DependencyStatus)> done) override {
    done(DependencyStatus::Available);
  }
  void Fetch(std::chrono::seconds, std::function<void(FetchResult)> done) override {
    done({false, "no remote configuration address", true});
  }
  void Activate() override {}
  std::optional<std::string> GetValue(std::string_view) const override { return std::nullopt; }
};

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
    // As the game's boot does: the item art is drawn by the game's painter, whichever benchmark runs first.
    mk::art::RegisterGameArt();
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
  static std::filesystem::path MakeDir() { return NewScratchFolder(); }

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

}  // namespace bench
