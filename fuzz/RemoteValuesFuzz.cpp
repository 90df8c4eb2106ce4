// A remote configuration reply: it is read into key/value texts or refused,
// never thrown through; each value then goes through the table readers as the
// data load would take it.

#include "core/config/HttpRemoteConfig.h"
#include "core/data/TableRecords.h"
#include "fuzz/FuzzSupport.h"
#include "platform/JsonMapping.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InstallFixedClock();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::map<std::string, std::string> values;
  std::string error;
  if (!mk::HttpRemoteConfig::ParseValues(std::string(fuzz::AsText(data, size)), values, error)) {
    fuzz::Check(!error.empty(), "a refused reply says why");
    return 0;
  }
  for (const auto& [key, value] : values) {
    try {
      engine::JsonMapping::Deserialize<std::vector<mk::GameTask>>(value);
    } catch (const engine::JsonError&) {
    }
    try {
      engine::JsonRecord::FromJson<mk::PlayerLevelData>(value);
    } catch (const engine::JsonError&) {
    }
  }
  return 0;
}
