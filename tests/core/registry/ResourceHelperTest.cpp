/*
 * Checks the lookup rules of the resource registry: which values its start sets or resets, how its
 * tables are indexed, and which customer look an index gives. The tests run on the loaded player
 * data of the store fixture, since the registry reads finished tasks, preferences and tutorials to
 * decide its answers.
 */
#include "core/registry/ResourceHelper.h"
#include "core/store/StoreFixture.h"

namespace mk {
namespace {

class ResourceHelperTest : public testing::StoreFixture {
 public:
  DataController& data_ = Loaded();
};

// The values written to the gem table before the first frame are overwritten when the component
// starts, so changes made that early are lost. The finished task must be in the player data before
// that frame too, because the flag is read at the start.
TEST_F(ResourceHelperTest, TheGemTableIsResetAtStartAndTheDoneTaskFlagRead) {
  data_.gameData->DoneTasks.push_back("0_1_12");
  auto* registry = engine::GameObject::Create("Registry")->AddComponent<ResourceHelper>();
  registry->GemItem = {2, 2, 2, 2};
  app_->RunFrames(1);
  EXPECT_EQ(registry->GemItem, (std::vector<int>{1, 3, 7, 16}));
  EXPECT_TRUE(registry->IsDoneTask0_1_12);
  // Positions count from 1, as item levels do: 3 gives the third entry, 7. Position 0 and a
  // position past the end give 0.
  EXPECT_EQ(ResourceHelper::ValueAt(registry->GemItem, 3), 7);
  EXPECT_EQ(ResourceHelper::ValueAt(registry->GemItem, 0), 0);
  EXPECT_EQ(ResourceHelper::ValueAt(registry->GemItem, 5), 0);
  EXPECT_EQ(ResourceHelper::keyValueItemPerMachines.at(19), 18);
}

// Index 4 is the last of five looks. Without the pass perk it falls back to the first look, "a",
// while index 3 is served normally. With the pass bought, running and its tutorial done, the same
// index gives "e".
TEST_F(ResourceHelperTest, TheLastCustomerLookIsReservedForThePassPerk) {
  auto* registry = ResourceHelper::Instance();
  registry->SDACustomer = {"a", "b", "c", "d", "e"};
  EXPECT_EQ(registry->GetSkeletonDataAssetCustomer(4), "a");
  EXPECT_EQ(registry->GetSkeletonDataAssetCustomer(3), "d");
  prefs_->SetInt("ep_BuyPack", 1);
  prefs_->SetInt("ep_after_open", 1);
  prefs_->SetString("ep_time_stamp",
                    std::to_string(ToolHelper::ConvertToUnixTimeNow()));  // the pass runs from now
  prefs_->SetInt("vip_item_status_9", 2);
  data_.gameData->Tutorials.push_back("ShowEventPass");
  EXPECT_EQ(registry->GetSkeletonDataAssetCustomer(4), "e");
  registry->SDACustomerDaily = {"only"};
  // An index beyond the list still gives an entry of it and does not fail.
  EXPECT_EQ(registry->GetSkeletonDataAssetCustomerDaily(7), "only");
  EXPECT_EQ(registry->GetSkeletonIconItem("2_1_1"), nullptr);
}

}  // namespace
}  // namespace mk
