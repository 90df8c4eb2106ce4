#include "core/store/SaveFile.h"

#include "core/util/Utils.h"
#include "platform/AtomicFile.h"

namespace mk {

namespace {
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
}

std::string SaveFile::Encode(const GameData& data, std::string_view key) {
  return Utils::XOROperator(engine::JsonRecord::ToJson(data), key);
}

std::string SaveFile::Unscramble(std::string_view fileBytes, std::string_view key) {
  if (fileBytes.starts_with(kUtf8Bom)) fileBytes.remove_prefix(kUtf8Bom.size());
  return Utils::XOROperator(fileBytes, key);
}

GameData SaveFile::Decode(std::string_view fileBytes, std::string_view key) {
  GameData data;
  engine::JsonRecord::FromJsonOverwrite(Unscramble(fileBytes, key), data);
  return data;
}

bool SaveFile::Write(const std::filesystem::path& path, const GameData& data, std::string_view key) {
  return engine::WriteFileAtomically(path, Encode(data, key));
}

}  // namespace mk
