#include "core/store/SaveFile.h"

#include "core/util/Utils.h"
#include "platform/AtomicFile.h"

namespace mk {

namespace {
// Written by replace-and-rename: on the list of files the start clears.
const engine::ReplacedFile kListedSave{SaveFile::kDataFile}, kListedBackUp{SaveFile::kBackUpFile};

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
}  // namespace

std::string SaveFile::Encode(const GameData& data, std::string_view key) {
  std::string bytes;
  EncodeInto(data, key, bytes);
  return bytes;
}

void SaveFile::EncodeInto(const GameData& data, std::string_view key, std::string& out) {
  engine::JsonRecord::ToJsonInto(data, out);
  Utils::XOROperatorInPlace(out, key);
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
  // The buffer is kept between saves, so a save of a size seen before
  // allocates nothing. It is taken out while in use: the atomic write first
  // carries out waiting saves, which then encode into a buffer of their own.
  thread_local std::string spare;
  std::string bytes = std::move(spare);
  EncodeInto(data, key, bytes);
  const bool written = engine::WriteFileAtomically(path, bytes);
  spare = std::move(bytes);
  return written;
}

}  // namespace mk
