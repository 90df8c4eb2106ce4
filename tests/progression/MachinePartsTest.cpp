// Machines grow by play: the parts of every machine chain come from chests,
// boxes, level rewards or milestones of the built-in tables, not only from the
// shop, and a player owns the machine before its parts start to arrive.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace mk {
namespace {

using nlohmann::json;

json Table(const std::string& name) {
  std::ifstream in(std::string(MK_SOURCE_DATA_DIR) + "/" + name);
  return json::parse(in);
}

int ChainOf(const std::string& id) { return std::stoi(id.substr(0, id.find('_'))); }

TEST(MachinePartsTest, EveryMachineChainsPartsComeByPlayFromALevelWhereTheMachineIsOwned) {
  std::map<int, int>
      firstMachineLevel;        // machine chain -> the level whose reward hands out its first machine
  std::set<std::string> parts;  // the plain levels below a machine chain's first machine
  const json items = Table("Item_Data.json");
  std::set<int> machineChains;
  for (const auto& row : items)
    if (row["ItemType"] == 2 && row["ItemTypeID"].get<int>() < 100)
      machineChains.insert(row["ItemTypeID"].get<int>());
  // A chain that a machine drops (the teapot's, the blender's) grows from its drops, not from parts.
  for (const auto& row : items)
    if (row["ItemType"] == 2)
      for (const auto& drop : row["DropItem"])
        if (ChainOf(drop["Key"].get<std::string>()) != row["ItemTypeID"].get<int>())
          machineChains.erase(ChainOf(drop["Key"].get<std::string>()));
  for (const auto& row : items)
    if (row["ItemType"] == 1 && machineChains.contains(row["ItemTypeID"]))
      parts.insert(row["ID"].get<std::string>());
  // Where a player finds a part without paying: what a chest or a box drops, and the rewards.
  std::map<int, int> byPlayFrom;  // chain -> the lowest level at which a reward hands out one of its parts
  std::set<int> inChests;
  for (const auto& row : items) {
    if (row["ItemType"] != 6 && row["ItemType"] != 7) continue;
    for (const auto& drop : row["DropItem"])
      if (parts.contains(drop["Key"])) inChests.insert(ChainOf(drop["Key"].get<std::string>()));
  }
  auto note = [&](const json& rewards, int level) {
    for (const auto& r : rewards) {
      const std::string key = r["Key"];
      if (!parts.contains(key)) continue;
      const int chain = ChainOf(key);
      if (!byPlayFrom.contains(chain) || level < byPlayFrom[chain]) byPlayFrom[chain] = level;
    }
  };
  for (const auto& level : Table("Level_Data.json")) {
    note(level["Rewards"], level["Level"]);
    for (const auto& r : level["Rewards"]) {
      const std::string key = r["Key"];
      const auto kind =
          std::find_if(items.begin(), items.end(), [&](const json& row) { return row["ID"] == key; });
      if (kind != items.end() && (*kind)["ItemType"] == 2 && !firstMachineLevel.contains(ChainOf(key)))
        firstMachineLevel[ChainOf(key)] = level["Level"];
    }
  }
  for (const auto& milestone : Table("Milestones_Data.json"))
    note(milestone["Rewards"], milestone["LevelRequire"][0]);
  for (const int chain : machineChains) {
    SCOPED_TRACE("machine chain " + std::to_string(chain));
    EXPECT_TRUE(byPlayFrom.contains(chain) || inChests.contains(chain))
        << "its parts come only from the shop";
    // The first machine is on the first board (chain 1) or a level's reward; its parts follow it.
    if (byPlayFrom.contains(chain) && firstMachineLevel.contains(chain)) {
      EXPECT_GT(byPlayFrom[chain], firstMachineLevel[chain]) << "parts arrive before the machine they grow";
    }
  }
  EXPECT_TRUE(inChests.contains(1) && inChests.contains(4)) << "the first machines' parts are in chests";
}

}  // namespace
}  // namespace mk
