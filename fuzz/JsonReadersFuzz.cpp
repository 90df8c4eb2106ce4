// The two JSON readers over game table records: a text is refused with a
// JsonError or read into values that write and read back unchanged. A text
// the one-pass reader takes reads the same through the document.

#include "core/data/ItemDataBase.h"
#include "core/data/TableRecords.h"
#include "fuzz/FuzzSupport.h"
#include "platform/JsonMapping.h"
#include "platform/JsonRecord.h"

namespace {

template <class T>
void Mapped(std::string_view text) {
  T fast{};
  if (engine::json_detail::ReadTextFast<engine::json_detail::Dialect::Mapping>(text, fast)) {
    T thorough{};
    try {
      engine::JsonMapping::Populate(text, thorough);
    } catch (const engine::JsonError&) {
      fuzz::Check(false, "a text the one-pass reader takes is taken through the document");
    }
    fuzz::Check(engine::JsonMapping::Serialize(fast) == engine::JsonMapping::Serialize(thorough),
                "both readers read the same values");
  }
  try {
    const T value = engine::JsonMapping::Deserialize<T>(text);
    const std::string written = engine::JsonMapping::Serialize(value);
    fuzz::Check(engine::JsonMapping::Serialize(engine::JsonMapping::Deserialize<T>(written)) == written,
                "a mapped value reads back the same");
  } catch (const engine::JsonError&) {
  }
}

template <class T>
void Record(std::string_view text) {
  try {
    const T value = engine::JsonRecord::FromJson<T>(text);
    const std::string written = engine::JsonRecord::ToJson(value);
    fuzz::Check(engine::JsonRecord::ToJson(engine::JsonRecord::FromJson<T>(written)) == written,
                "a record reads back the same");
  } catch (const engine::JsonError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InstallFixedClock();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  Mapped<std::vector<mk::ItemDataBase>>(text);
  Mapped<std::vector<mk::GameTask>>(text);
  Mapped<std::map<std::string, std::vector<int>>>(text);
  Record<mk::PlayerLevelData>(text);
  Record<mk::DailyGameTask>(text);
  return 0;
}
