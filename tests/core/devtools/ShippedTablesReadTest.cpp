// The shipped tables read through the game's own records and readers: a
// field of the wrong kind or a bare array where a record reader expects an
// object fails here before it fails at start-up.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/Collectible.h"
#include "core/data/ConfigRecords.h"
#include "core/data/DecorationState.h"
#include "core/data/IngameItemData.h"
#include "core/data/ItemDataBase.h"
#include "core/data/KeyValue.h"
#include "core/data/TableRecords.h"
#include "platform/JsonMapping.h"
#include "platform/JsonRecord.h"

namespace {

// The key is the file name without ".json", so it must match the name on disk, including case
// where the file system tells cases apart. A file that can't be opened raises nothing here:
// streaming its buffer adds no characters and the result is an empty text, which goes on to the
// reader like any other.
std::string Table(const std::string& key) {
  std::ifstream in(std::filesystem::path(MK_SOURCE_DATA_DIR) / (key + ".json"));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ShippedTablesReadTest, ListsReadWithTheMappingReader) {
  using engine::JsonMapping;
  // Item_Data is a bare JSON array, so the target type is a vector of records and not a record
  // that holds one.
  auto items = JsonMapping::Deserialize<std::vector<mk::ItemDataBase>>(Table("Item_Data"));
  EXPECT_FALSE(items.empty());
  EXPECT_FALSE(JsonMapping::Deserialize<std::vector<mk::KeyValueMaxLevel>>(Table("Info_Max_Level")).empty());
  auto levels = JsonMapping::Deserialize<std::vector<mk::PlayerLevelData>>(Table("Level_Data"));
  // This is an ASSERT because levels[0] is indexed next, and a short or empty list has to end the
  // test before that.
  ASSERT_GE(levels.size(), 30u);
  // Checks a value and not just the shape, so it also pins which level record comes first in the
  // file.
  EXPECT_EQ(levels[0].FunitureID, "1_100_1");
  EXPECT_FALSE(JsonMapping::Deserialize<std::vector<mk::GameTask>>(Table("task_data")).empty());
  EXPECT_FALSE(JsonMapping::Deserialize<std::vector<mk::MilestonesData>>(Table("Milestones_Data")).empty());
  // Unlike the lists around it, this table is a single object, and its list sits in a field.
  auto bubbles = JsonMapping::Deserialize<mk::DoubleBubbleConfig>(Table("Double_Bubble_Config"));
  EXPECT_GE(bubbles.BasePercent.size(), 4u);
  EXPECT_FALSE(JsonMapping::Deserialize<std::vector<std::string>>(Table("DiscoveryList")).empty());
  EXPECT_FALSE(JsonMapping::Deserialize<std::vector<std::string>>(Table("MiniDiscoveryList")).empty());
  EXPECT_FALSE(JsonMapping::Deserialize<std::vector<mk::DiscoveryReward>>(Table("DiscoveryRewards")).empty());
  EXPECT_FALSE(
      JsonMapping::Deserialize<std::vector<mk::MiniDiscoveryReward>>(Table("MiniDiscoveryRewards")).empty());
  EXPECT_FALSE(JsonMapping::Deserialize<std::vector<mk::MiniDropItem>>(Table("MiniDropItems")).empty());
  EXPECT_FALSE(JsonMapping::Deserialize<std::vector<mk::ShopItemConfig>>(Table("Shop_Item_Config")).empty());
  auto board = JsonMapping::Deserialize<std::vector<mk::IngameItemData>>(Table("First_Board_Data"));
  // Guards the board[0] access on the next line.
  ASSERT_FALSE(board.empty());
  EXPECT_FALSE(board[0].InstanceID.empty());  // a record without an id keeps the fresh one
  EXPECT_FALSE(JsonMapping::Deserialize<std::vector<mk::InitItemIDs>>(Table("First_Drops_Data")).empty());
  EXPECT_FALSE(JsonMapping::Deserialize<std::vector<mk::DailyGameTask>>(Table("DailyTask")).empty());
  // The elements are plain numbers, without a record type around them.
  EXPECT_GE(JsonMapping::Deserialize<std::vector<int>>(Table("Buy_Slot")).size(), 32u);
}

TEST(ShippedTablesReadTest, RecordsReadWithThePlainRecordReader) {
  using engine::JsonRecord;
  // An exact count: a fifth collectible in the shipped table needs this number changed with it.
  EXPECT_EQ(JsonRecord::FromJson<mk::Collectibles>(Table("collectible_data")).collectibles.size(), 4u);
  EXPECT_FALSE(
      JsonRecord::FromJson<mk::DecorationCollection>(Table("decoration_data")).decorationsCollection.empty());
  EXPECT_FALSE(JsonRecord::FromJson<mk::VersionApp>(Table("version_data")).androidVersion.empty());
  // The type is kept as text, so it is compared with "1" and not with the number 1.
  EXPECT_EQ(JsonRecord::FromJson<mk::RemoteCMP>(Table("remote_CMP")).type, "1");
  // This and the next two checks pin shipped values: the update is not obligatory, the pack is
  // shown and the list of test ids is empty. A deliberate change to one of these tables has to
  // change its line here too.
  EXPECT_FALSE(JsonRecord::FromJson<mk::NewUpdateData>(Table("new_update")).obligatory);
  EXPECT_TRUE(JsonRecord::FromJson<mk::ShowPackForIOSReview>(Table("show_pack_for_ios")).isShow);
  EXPECT_TRUE(JsonRecord::FromJson<mk::TestIdCollection>(Table("test_ids")).ids.empty());
}

}  // namespace
