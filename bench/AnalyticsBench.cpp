#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/ScratchFolder.h"
#include "platform/DataFolder.h"
#include "platform/Settings.h"
#include "sdk/analytics/LogWrapper.h"
#include "sdk/analytics/VantorLogs.h"
#include "sdk/core/VDataPool.h"
#include "sdk/core/VFile.h"

namespace {

constexpr int kRecords = 10'000;

// What the records need, set up by each benchmark and taken down after it, so
// no benchmark depends on what ran before it: a scratch SDK folder and the
// settings (the records read them while they are written out).
class Scratch {
 public:
  Scratch() {
    dir_ = bench::NewScratchFolder();
    vantor::VFile::SetPersistentDataPath(dir_);
    settings_ = std::make_unique<engine::Settings>(engine::Settings::LoadFrom(
        std::filesystem::path(MK_SOURCE_DATA_DIR) / "settings.json", dir_ / "none.json", {}));
    engine::Settings::SetCurrent(settings_.get());
  }
  ~Scratch() {
    engine::Settings::SetCurrent(nullptr);
    vantor::VFile::SetPersistentDataPath(engine::DataFolder::Path());
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::Settings> settings_;
};

// 10,000 records of the four kinds the game sends.
std::vector<std::shared_ptr<vantor::BaseVantorLog>> MakeRecords() {
  std::vector<std::shared_ptr<vantor::BaseVantorLog>> made;
  made.reserve(kRecords);
  for (int i = 0; i < kRecords; ++i) {
    switch (i % 4) {
      case 0:
        made.push_back(std::make_shared<vantor::VLevelLog>(i, "normal", vantor::LevelStatus::Pass,
                                                           vantor::LogDuration(0), 0));
        break;
      case 1:
        made.push_back(std::make_shared<vantor::VResourceLog>(vantor::FlowType::Source, "currency", "Coin",
                                                              "order_reward", 250, 7));
        break;
      case 2:
        made.push_back(std::make_shared<vantor::VAdLog>(vantor::AdType::Reward, "Ad_EnergyItem", "exact",
                                                        "de", 0.00231, "net", "med", 7, std::nullopt));
        break;
      default:
        made.push_back(std::make_shared<vantor::VEventLog>("tap", vantor::Json{{"k", i}}, 7));
        break;
    }
  }
  return made;
}

// The record's JSON text, as the upload worker makes it.
void BM_SerialiseRecord(benchmark::State& state) {
  Scratch scratch;
  const auto records = MakeRecords();
  for (auto _ : state) {
    for (const auto& record : records) {
      benchmark::DoNotOptimize(vantor::ToJsonText(record->ToDictionary()));
    }
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_SerialiseRecord)->Unit(benchmark::kMillisecond);

// Record text, envelope and batch body: the whole upload form.
void BM_WrapBatch(benchmark::State& state) {
  Scratch scratch;
  const auto records = MakeRecords();
  for (auto _ : state) {
    std::vector<vantor::DataWrapper> wrappers;
    wrappers.reserve(records.size());
    for (const auto& record : records) wrappers.emplace_back(*record);
    benchmark::DoNotOptimize(vantor::BatchWrapper(wrappers).data);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_WrapBatch)->Unit(benchmark::kMillisecond);

}  // namespace
