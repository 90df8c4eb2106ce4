#include "core/store/AccountDataWipe.h"

#include <filesystem>
#include <system_error>

#include "core/startup/SceneController.h"
#include "core/store/DataController.h"
#include "core/store/PreferenceKeys.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace mk {

namespace {
std::function<void()>& SignOut() {
  static std::function<void()> signOut;
  return signOut;
}
}  // namespace

void AccountDataWipe::SetSignOut(std::function<void()> signOut) { SignOut() = std::move(signOut); }

void AccountDataWipe::ReloadAfterDeleteAcc(const Deletion& deleteTask) {
  if (deleteTask.failed) {
    engine::Log::Error("can't delete data {}", deleteTask.error);
    return;
  }
  if (!deleteTask.completed) return;
  auto* data = DataController::Instance();
  data->ResetData();
  auto& prefs = engine::PreferenceStore::Current();
  prefs.DeleteAll();
  prefs.Save();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(engine::DataFolder::Path(), ec)) {
    // The name, not the whole path: a data folder under, say, "~/.data" holds other files too.
    const std::string name = entry.path().filename().string();
    if (name.find(".dat") == std::string::npos) continue;
    // Saves that could not be read stay: they are the player's only copy of an
    // older game, and a changed save key can make them readable again.
    if (name.find(DataController::kUnreadableMark) != std::string::npos) continue;
    std::filesystem::remove(entry.path(), ec);
    if (ec) engine::Log::Warning("cannot delete {}: {}", entry.path().string(), ec.message());
  }
  if (SignOut()) SignOut()();
  prefs.SetInt(PreferenceKeys::LoginApple, 0);
  data->LoadData(false);
  engine::Log::Info("ReloadAfterDeleteAcc");
  if (auto* switcher = SceneController::Existing()) switcher->ForceLoadScene("Reset", true, false);
}

}  // namespace mk
