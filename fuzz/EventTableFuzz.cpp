// A remote event table: the holder takes it or falls back to the built-in
// text after the limits of each kind of event table, and every field read
// of the taken table stays within its type.

#include "events/common/EventLimits.h"
#include "events/common/EventRewardRows.h"
#include "events/common/EventTableHolder.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Log.h"

namespace {

constexpr mk::TextTableKey kFuzzTable{"fuzz_event_table"};

void ReadEveryField(const mk::EventTableHolder& holder) {
  const auto& table = holder.Table();
  fuzz::Check(table.is_object() || table.is_array(), "a holder keeps a table");
  if (!table.is_object()) return;
  for (const auto& [key, value] : table.items()) {
    (void)holder.Int(key);
    (void)holder.Number(key);
    (void)holder.Flag(key);
    for (const auto& row : holder.List(key)) (void)mk::EventRewardRows::Of(row);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InstallFixedClock();
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(fuzz::AsText(data, size));
  const mk::EventTableHolder::Limits limits[] = {
      {},
      mk::EventLimits::Record,
      [](const nlohmann::json& t) { return mk::EventLimits::PassLevels(t, true); },
      [](const nlohmann::json& t) { return mk::EventLimits::EndlessOffers(t, 6); },
      mk::EventLimits::EndlessMilestones,
      [](const nlohmann::json& t) { return mk::EventRewardRows::Limits(t, 7); },
  };
  for (const auto& limit : limits) {
    mk::EventTableHolder holder(kFuzzTable, limit);
    holder.LoadFrom(text, "{}");
    ReadEveryField(holder);
  }
  return 0;
}
