// A save file's bytes: decoding either refuses them with a JsonError or gives
// a record whose re-save reads back to the same record.

#include "core/store/SaveFile.h"
#include "fuzz/FuzzSupport.h"

namespace {
constexpr std::string_view kKey = "MKitchen9";

void ReSaveIsStable(const mk::GameData& data) {
  const std::string saved = mk::SaveFile::Encode(data, kKey);
  const mk::GameData again = mk::SaveFile::Decode(saved, kKey);
  fuzz::Check(engine::JsonRecord::ToJson(again) == engine::JsonRecord::ToJson(data),
              "a re-saved save reads back the same");
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InstallFixedClock();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::AsText(data, size);
  // As a file on disk, scrambled with the key...
  try {
    ReSaveIsStable(mk::SaveFile::Decode(bytes, kKey));
  } catch (const engine::JsonError&) {
  }
  // ...and as the record's text itself, so the fuzzer can work on its shape.
  try {
    mk::GameData record;
    engine::JsonRecord::FromJsonOverwrite(bytes, record);
    ReSaveIsStable(record);
  } catch (const engine::JsonError&) {
  }
  return 0;
}
