/*
 * Keeps the store's memory and its encrypted file in step. Construction first carries an old plain
 * file over to the new path, then loads that path, so migrated values arrive by the normal route.
 * On disk the store is one JSON object whose members are strings, each holding a value's own JSON
 * text; loading and saving must agree on that shape.
 */
#include "sdk/core/VDataPool.h"

#include "platform/Log.h"

namespace vantor {

const std::string VDataPool::OldFilePath = (std::filesystem::path("Sdk") / "Data.txt").string();
const std::string VDataPool::DataFilePath = (std::filesystem::path("Sdk") / "DataNew").string();

VDataPool::VDataPool() : file_(DataFilePath) {
  MigrateOldFile();
  Load();
}

void VDataPool::MigrateOldFile() {
  VFile oldFile(OldFilePath);
  // An existing new file wins: the old one is then neither read nor deleted.
  if (file_.Exists() || !oldFile.Exists()) return;
  auto text = oldFile.LoadRaw();
  if (!text) return;
  // Re-written as 7-bit text when it parses, so non-ASCII values survive.
  auto json = JsonUtil::Parse(*text);
  const bool saved = file_.Save(json ? JsonUtil::DumpAscii(*json) : *text);
  if (!saved) return;  // keep the old file; the next start tries again
  std::error_code ec;
  std::filesystem::remove(oldFile.Path(), ec);
  if (ec) engine::Log::Warning("Cannot delete the old SDK data file: {}", ec.message());
}

void VDataPool::Load() {
  auto text = file_.Load();
  if (!text) return;
  auto json = JsonUtil::Parse(*text);
  if (!json || !json->is_object()) {
    engine::Log::Warning("The SDK data file does not hold a JSON object; starting with an empty store");
    return;
  }
  for (const auto& [key, value] : json->items()) {
    if (value.is_string()) cache_.Set(key, value.get<std::string>());
  }
}

bool VDataPool::SaveData() {
  Json object = Json::object();
  for (const auto& [key, value] : cache_.Snapshot()) {
    // An entry holding an empty optional is not written, so it is absent after the next load.
    if (value) object[key] = *value;
  }
  std::lock_guard guard(fileMutex_);
  return file_.Save(JsonUtil::DumpAscii(object));
}

void VDataPool::OnPostStop() { SaveData(); }

}  // namespace vantor
