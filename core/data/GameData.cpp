/*
 * Sets up a new save and hands out scripted drops, which are used up as they are taken.
 */
#include "core/data/GameData.h"

#include "core/util/ToolHelper.h"

namespace mk {
namespace {

std::string TakeInitItemID(std::vector<InitItemIDs>& entries, const std::string& rootId) {
  for (auto& entry : entries) {
    // Emptied entries stay in the list and are skipped, so a later entry with the same root can
    // still serve.
    if (entry.ItemIDRoots != rootId || entry.DropIDs.empty()) continue;
    // Moved out first, because the erase destroys the front element.
    std::string id = std::move(entry.DropIDs.front());
    entry.DropIDs.erase(entry.DropIDs.begin());
    return id;
  }
  return {};
}

}  // namespace

GameData::GameData() : EnergyTimeStamp(ToolHelper::ConvertToUnixTimeNow()) {}

GameData::GameData(std::vector<Collectible> startCollectibles) : GameData() {
  collectibles = std::move(startCollectibles);
}

std::string GameData::GetInitItemID(const std::string& RootID) {
  return TakeInitItemID(ListInitItemIDs, RootID);
}

std::string GameData::GetInitItemID_Mini(const std::string& RootID) {
  return TakeInitItemID(ListInitItemIDs_Mini, RootID);
}

}  // namespace mk
