#include "core/tables/CoreTables.h"

#include "core/devtools/ContentCheckContext.h"
#include "core/tables/TableKeys.h"
#include "core/tables/TableRegistry.h"

namespace mk {

void RegisterCoreTables() {
  static constexpr TableEntry kTables[] = {
      // The item checks also cover the chain table and build the item index.
      {TableKeys::Item_Data, TableRule::Remote, "std::vector<ItemDataBase>", content::CheckItemTables},
      {TableKeys::Info_Max_Level, TableRule::TestMode, "std::vector<KeyValueMaxLevel>"},
      {TableKeys::collectible_data, TableRule::BuiltIn, "Collectibles", content::CheckWallet},
      {TableKeys::new_update, TableRule::Remote, "NewUpdateData", content::CheckNewUpdate},
      {TableKeys::show_pack_for_ios, TableRule::Remote, "ShowPackForIOSReview", content::CheckShowPackForIos},
      {TableKeys::version_data, TableRule::Remote, "VersionApp", content::CheckVersionData},
      {TableKeys::remote_CMP, TableRule::Remote, "RemoteCMP", content::CheckRemoteCmp},
      {TableKeys::test_ids, TableRule::TestIds, "TestIdCollection", content::CheckTestIds},
      {TableKeys::Player_Classify_Data, TableRule::Remote, "PlayerClassifyData",
       content::CheckPlayerSegments},
  };
  TableRegistry::Game().Register("core", kTables);
}

}  // namespace mk
