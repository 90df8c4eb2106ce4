// The largest built-in table read the ways a loader could: the parse into a
// document that the game's reader does today, the nesting check it runs
// first, a parse that builds nothing (the floor of any reader on these
// bytes) and the same document from a binary encoding.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/ContentFolder.h"
#include "platform/JsonLimits.h"

namespace {

const std::string& DailyTaskText() {
  static const std::string text =
      engine::ReadFile(engine::ContentFolder::File("DailyTask.json")).value_or("");
  return text;
}

// Takes every event and keeps nothing.
struct NullSax : nlohmann::json_sax<nlohmann::json> {
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }
};

void BM_DailyTaskParseToDocument(benchmark::State& state) {
  const std::string& text = DailyTaskText();
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text).size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DailyTaskParseToDocument)->Unit(benchmark::kMillisecond);

void BM_DailyTaskNestingCheck(benchmark::State& state) {
  const std::string& text = DailyTaskText();
  for (auto _ : state) benchmark::DoNotOptimize(engine::JsonNestsWithin(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DailyTaskNestingCheck)->Unit(benchmark::kMillisecond);

void BM_DailyTaskParseBuildingNothing(benchmark::State& state) {
  const std::string& text = DailyTaskText();
  for (auto _ : state) {
    NullSax sax;
    benchmark::DoNotOptimize(nlohmann::json::sax_parse(text, &sax));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DailyTaskParseBuildingNothing)->Unit(benchmark::kMillisecond);

void BM_DailyTaskFromCbor(benchmark::State& state) {
  const std::vector<std::uint8_t> cbor = nlohmann::json::to_cbor(nlohmann::json::parse(DailyTaskText()));
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::from_cbor(cbor).size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * cbor.size()));
}
BENCHMARK(BM_DailyTaskFromCbor)->Unit(benchmark::kMillisecond);

}  // namespace
