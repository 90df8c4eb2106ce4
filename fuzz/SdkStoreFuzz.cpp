// The SDK's store file: its bytes decrypt or are refused; its text parses into
// the store's values or is refused, and the stored A/B configuration reads and
// writes back without recursion beyond the nesting limit.

#include "fuzz/FuzzSupport.h"
#include "sdk/core/JsonUtil.h"
#include "sdk/core/VFile.h"
#include "sdk/core/VantorConfigRepo.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InstallFixedClock();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vantor::VFile file("fuzz");
  // The bytes as a file on disk: header, key and ciphertext.
  (void)file.Decrypt({data, size});

  // The bytes as the decrypted text: through a real encryption first.
  const std::string_view text = fuzz::AsText(data, size);
  vantor::VFile fresh("fuzz");
  const auto opened = fresh.Decrypt(fresh.Encrypt(text));
  fuzz::Check(opened && *opened == text, "an encrypted text decrypts to itself");

  const auto json = vantor::JsonUtil::Parse(text);
  if (!json || !json->is_object()) return 0;
  for (const auto& [key, value] : json->items()) {
    if (!value.is_string()) continue;
    const auto stored = vantor::JsonUtil::FromJson<vantor::Json>(value.get<std::string>());
    if (!stored) continue;
    try {
      const auto response = vantor::ConfigResponse::FromJson(*stored);
      (void)vantor::JsonUtil::DumpAscii(response.ToStored());
      (void)response.TestingConfigs();
    } catch (const std::runtime_error&) {
    }
  }
  (void)vantor::JsonUtil::DumpAscii(*json);
  return 0;
}
