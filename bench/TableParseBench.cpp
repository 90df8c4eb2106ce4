// The largest built-in table read the ways a loader could: the parse into a
// document, the nesting check the document's reader runs first, a parse that
// builds nothing, the same document from a binary encoding, the game's
// reader into its records (one pass, and through the document), and the
// floor: fast parsers from the system (where installed) on the same bytes,
// and on all the built-in tables together.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#ifdef MK_BENCH_HAVE_SIMDJSON
#include <simdjson.h>
#endif
#ifdef MK_BENCH_HAVE_RAPIDJSON
#include <rapidjson/reader.h>
#endif

#include "core/data/TableRecords.h"
#include "platform/AtomicFile.h"
#include "platform/ContentFolder.h"
#include "platform/JsonLimits.h"
#include "platform/JsonMapping.h"

namespace {

// The file is read on the first call only and then kept, so the benchmarks share one copy; they
// fetch it before their loops to keep the read out of the timing.
const std::string& DailyTaskText() {
  static const std::string text =
      engine::ReadFile(engine::ContentFolder::File("DailyTask.json")).value_or("");
  return text;
}

// Every built-in table (the .json files of the content folder).
const std::vector<std::string>& AllTableTexts() {
  // The lambda runs once and the vector is not changed afterwards, so pointers to its strings stay
  // valid for the rest of the process.
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> found;
    // Only the folder itself is walked, not its subfolders, and in no set order; the totals over
    // all tables do not depend on the order.
    for (const auto& entry : std::filesystem::directory_iterator(engine::ContentFolder::Path())) {
      if (entry.path().extension() == ".json") found.push_back(engine::ReadFile(entry.path()).value_or(""));
    }
    return found;
  }();
  return texts;
}

std::int64_t AllTableBytes() {
  std::int64_t bytes = 0;
  for (const auto& text : AllTableTexts()) bytes += static_cast<std::int64_t>(text.size());
  return bytes;
}

// Takes every event and keeps nothing.
struct NullSax : nlohmann::json_sax<nlohmann::json> {
  // Returning true tells the parser to go on. Each handler must do so, since a false would end the
  // parse early and time only part of the text.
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
  // With false here, sax_parse reports malformed text through its result, where json::parse would
  // throw.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }
};

void BM_DailyTaskParseToDocument(benchmark::State& state) {
  const std::string& text = DailyTaskText();
  // The document is a temporary, so each iteration pays for building it and for freeing it. Its
  // size goes to DoNotOptimize to keep the parse from being dropped.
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
    // This runs the same library's parser on the same text as BM_DailyTaskParseToDocument, so the
    // gap between the two is about the price of building and freeing the values.
    benchmark::DoNotOptimize(nlohmann::json::sax_parse(text, &sax));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DailyTaskParseBuildingNothing)->Unit(benchmark::kMillisecond);

void BM_DailyTaskFromCbor(benchmark::State& state) {
  // The text is parsed and encoded again before the loop, so only the decoding is timed.
  const std::vector<std::uint8_t> cbor = nlohmann::json::to_cbor(nlohmann::json::parse(DailyTaskText()));
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::from_cbor(cbor).size());
  // The bytes counted are those of the binary form, not of the text. Compare this benchmark with
  // the others by time per iteration, as its bytes per second have another base.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * cbor.size()));
}
BENCHMARK(BM_DailyTaskFromCbor)->Unit(benchmark::kMillisecond);

void BM_DailyTaskRecordsOnePass(benchmark::State& state) {
  const std::string& text = DailyTaskText();
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::JsonMapping::Deserialize<std::vector<mk::DailyGameTask>>(text).size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DailyTaskRecordsOnePass)->Unit(benchmark::kMillisecond);

void BM_DailyTaskRecordsThroughDocument(benchmark::State& state) {
  const std::string& text = DailyTaskText();
  for (auto _ : state) {
    // The rows are declared inside the loop so that Populate gets an empty vector each time; one
    // kept outside would carry the earlier rows and their storage into the next pass.
    std::vector<mk::DailyGameTask> rows;
    engine::JsonMapping::Populate(text, rows);
    benchmark::DoNotOptimize(rows.size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DailyTaskRecordsThroughDocument)->Unit(benchmark::kMillisecond);

#ifdef MK_BENCH_HAVE_SIMDJSON
// simdjson's parse builds its tape of every value: the floor of a reader that
// checks the whole text.
void FastParseFloor(benchmark::State& state, const std::vector<const std::string*>& texts,
                    std::int64_t bytes) {
  // One parser serves all texts and iterations. It keeps its buffers between parses, so once they
  // fit the largest table, later passes need not allocate them again.
  simdjson::dom::parser parser;
  std::vector<simdjson::padded_string> padded;
  // simdjson may read some bytes past the end of its input, so each text is copied into a string
  // with that padding. The copies are made before the loop and stay out of the timing.
  for (const auto* text : texts) padded.emplace_back(*text);
  for (auto _ : state) {
    for (const auto& one : padded) {
      auto result = parser.parse(one);
      if (result.error() != simdjson::SUCCESS) state.SkipWithError("a table does not parse");
      benchmark::DoNotOptimize(result.error());
    }
  }
  // Each iteration parses every text once, so the caller must pass the sum of all their sizes as
  // bytes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
}

void BM_DailyTaskFastParserFloor(benchmark::State& state) {
  FastParseFloor(state, {&DailyTaskText()}, static_cast<std::int64_t>(DailyTaskText().size()));
}
BENCHMARK(BM_DailyTaskFastParserFloor)->Unit(benchmark::kMillisecond);

void BM_AllTablesFastParserFloor(benchmark::State& state) {
  std::vector<const std::string*> texts;
  // The reference matters: the pointer must lead to the string kept by AllTableTexts, and a loop
  // copy would be gone after its turn.
  for (const auto& text : AllTableTexts()) texts.push_back(&text);
  FastParseFloor(state, texts, AllTableBytes());
}
BENCHMARK(BM_AllTablesFastParserFloor)->Unit(benchmark::kMillisecond);
#endif

#ifdef MK_BENCH_HAVE_RAPIDJSON
// rapidjson's reader with a handler that keeps nothing.
void RapidjsonSax(benchmark::State& state, const std::vector<const std::string*>& texts, std::int64_t bytes) {
  for (auto _ : state) {
    for (const auto* text : texts) {
      rapidjson::Reader reader;
      // The base handler accepts every event by returning true, so the reader goes through the
      // whole text, as with NullSax.
      rapidjson::BaseReaderHandler<> handler;
      // This stream takes no length and ends at the first zero byte, hence c_str().
      rapidjson::StringStream stream(text->c_str());
      // The full precision flag makes the reader convert decimal numbers exactly, which costs more
      // than its default conversion.
      if (reader.Parse<rapidjson::kParseFullPrecisionFlag>(stream, handler).IsError())
        state.SkipWithError("a table does not parse");
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
}

void BM_DailyTaskRapidjsonBuildingNothing(benchmark::State& state) {
  RapidjsonSax(state, {&DailyTaskText()}, static_cast<std::int64_t>(DailyTaskText().size()));
}
BENCHMARK(BM_DailyTaskRapidjsonBuildingNothing)->Unit(benchmark::kMillisecond);

void BM_AllTablesRapidjsonBuildingNothing(benchmark::State& state) {
  std::vector<const std::string*> texts;
  for (const auto& text : AllTableTexts()) texts.push_back(&text);
  // The texts and the byte count are the same as in BM_AllTablesFastParserFloor, so where both
  // libraries are installed their rates compare directly.
  RapidjsonSax(state, texts, AllTableBytes());
}
BENCHMARK(BM_AllTablesRapidjsonBuildingNothing)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
