/*
 * Declares the core folder's table list, pairing each key with the rule that picks its text and,
 * for most, the check run on it, then hands the list to the shared registry.
 */
#include "core/tables/CoreTables.h"

#include "core/devtools/ContentCheckContext.h"
#include "core/tables/TableKeys.h"
#include "core/tables/TableRegistry.h"

namespace mk {

void RegisterCoreTables() {
  // Static storage matters here: the registry keeps the array's address to recognise a list it
  // already has, so that address must outlive the call.
  static constexpr TableEntry kTables[] = {
      // The item checks also cover the chain table and build the item index.
      {TableKeys::Item_Data, TableRule::Remote, content::CheckItemTables},
      {TableKeys::Info_Max_Level, TableRule::TestMode},
      {TableKeys::collectible_data, TableRule::BuiltIn, content::CheckWallet},
      {TableKeys::new_update, TableRule::Remote, content::CheckNewUpdate},
      {TableKeys::show_pack_for_ios, TableRule::Remote, content::CheckShowPackForIos},
      {TableKeys::version_data, TableRule::Remote, content::CheckVersionData},
      {TableKeys::remote_CMP, TableRule::Remote, content::CheckRemoteCmp},
      {TableKeys::test_ids, TableRule::TestIds, content::CheckTestIds},
      {TableKeys::Player_Classify_Data, TableRule::Remote, content::CheckPlayerSegments},
  };
  TableRegistry::Game().Register("core", kTables);
}

}  // namespace mk
