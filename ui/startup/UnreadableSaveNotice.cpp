#include "ui/startup/UnreadableSaveNotice.h"

#include "core/startup/GameSceneParts.h"
#include "core/store/PreferenceKeys.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "ui/popup/MessagePanel.h"
#include "ui/popup/PopupView.h"

namespace mk {

bool UnreadableSaveNotice::ShowIfPending() {
  auto& prefs = engine::PreferenceStore::Current();
  const std::string kept = prefs.GetString(PreferenceKeys::unreadable_save_notice);
  if (kept.empty()) return false;
  prefs.DeleteKey(PreferenceKeys::unreadable_save_notice);
  prefs.Save();
  std::string names = kept;
  for (std::size_t at; (at = names.find(" and ")) != std::string::npos;) names.replace(at, 5, "\n");
  auto* panel = MessagePanel::Spawn(popup::Tr("txt_unreadable_save",
                                              "Your save could not be read, so a new game has begun. The old "
                                              "save is kept in the data folder") +
                                    "\n" + engine::DataFolder::Path().string() + "\n" + names);
  // The names and the folder are long; the usual size would leave the box.
  if (panel->messageText) panel->messageText->fontSize = 30.f;
  engine::Log::Info("told the player the unreadable save is kept as {}", kept);
  return true;
}

void UnreadableSaveNotice::Register() {
  // After the hub and the event buttons, so the panel opens over the finished scene.
  for (const char* scene : {"Decoration", "Merge"})
    GameSceneParts::Add(scene, GameSceneParts::kHud + 50, [] { ShowIfPending(); });
}

}  // namespace mk
