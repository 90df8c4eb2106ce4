// The ad counters file: its bytes unwrap and read into counters or are
// refused, and the counters write and read back unchanged.

#include "fuzz/FuzzSupport.h"
#include "monetization/AdsData.h"
#include "monetization/NrbfString.h"
#include "platform/JsonRecord.h"

namespace {

void ReadsBack(std::string_view text) {
  try {
    const auto counters = engine::JsonRecord::FromJson<mk::AdsDataCollection>(text);
    const std::string written = engine::JsonRecord::ToJson(counters);
    const auto unwrapped = mk::NrbfString::Unwrap(mk::NrbfString::Wrap(written));
    fuzz::Check(unwrapped && *unwrapped == written, "a wrapped text unwraps to itself");
    fuzz::Check(
        engine::JsonRecord::ToJson(engine::JsonRecord::FromJson<mk::AdsDataCollection>(written)) == written,
        "the counters read back the same");
  } catch (const engine::JsonError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InstallFixedClock();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::AsText(data, size);
  // As the file on disk...
  if (const auto text = mk::NrbfString::Unwrap(bytes)) ReadsBack(*text);
  // ...and as the text inside it, so the fuzzer can work on its shape.
  ReadsBack(bytes);
  return 0;
}
