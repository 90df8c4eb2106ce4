#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/data/GameData.h"

namespace mk {

// The save file format: the record's JSON with every UTF-16 code unit XOR-ed
// with the key's unit at the same position modulo the key length, stored as
// UTF-8 with no header. Reading accepts a leading byte-order mark.
class SaveFile {
 public:
  static constexpr std::string_view kDataFile = "data.dat";
  static constexpr std::string_view kBackUpFile = "dataBackUp.dat";

  static std::string Encode(const GameData& data, std::string_view key);
  // The same into `out`, reusing its capacity.
  static void EncodeInto(const GameData& data, std::string_view key, std::string& out);
  // The unscrambled JSON text of a file's bytes.
  static std::string Unscramble(std::string_view fileBytes, std::string_view key);
  // Throws engine::JsonError when the text is not a save record.
  static GameData Decode(std::string_view fileBytes, std::string_view key);
  // Replaces the file through a synced temporary file, so it never tears.
  static bool Write(const std::filesystem::path& path, const GameData& data, std::string_view key);
};

}  // namespace mk
