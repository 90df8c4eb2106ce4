/*
 * Checks the content tables that set up the board, its first drops, bubbles, discovery rewards and
 * inventory slots, and registers them with the game's TableRegistry. Each check fetches its table
 * through ContentCheckContext and returns or skips work if it gets null. Records go through a
 * field check first; the code after it then tests what a field check cannot, such as ids without a
 * row, shared cells or missing levels. Problems are reported and the walk goes on, so one run can
 * list many of them. The context's items and chains must be filled before the checks run, since
 * cross-references are resolved against them.
 */
#include "board/BoardTables.h"

#include "core/devtools/ContentCheckContext.h"
#include "core/tables/TableKeys.h"
#include "core/tables/TableRegistry.h"

namespace mk::content {
namespace {

// Rows bound a point's X and columns its Y, so valid cells run from (0, 0) to (8, 6).
constexpr int kBoardRows = 9;
constexpr int kBoardColumns = 7;
// The table stores a status as a plain number, so these two have to follow the numbering of
// ITEM_STATUS.
constexpr int kStatusDoubleBubble = 1;
constexpr int kStatusSealToNone = 4;

// Beyond the form of each record, this guards what a new game depends on: known items, one item
// per cell, and enough plain pieces for the tutorials. Those pieces are counted over the whole
// list and judged after the loop.
void CheckFirstBoard(ContentCheckContext& ctx) {
  const std::string key = TableKeys::First_Board_Data;
  const Json* board = ctx.Table(key, true);
  if (!board) return;
  if (board->empty()) ctx.Report(key, key, "a new game needs items on its board");
  std::set<std::pair<int, int>> cells;
  int plainFridges = 0, plainParts = 0;
  for (size_t i = 0; i < board->size(); ++i) {
    const Json& rec = (*board)[i];
    std::string path = At(key, i);
    // Fields marked false may be left out; ID and Point have no such mark. A field added to the
    // saved board record needs an entry here as well.
    ctx.CheckRecord(key, path, rec,
                    {{"ID", Kind::Text},
                     {"Point", Kind::Object},
                     {"ITEM_STATUS", Kind::Int, false},
                     {"InstanceID", Kind::Text, false},
                     {"DropItemPoint", Kind::KeyValueList, false},
                     {"Stack", Kind::Int, false},
                     {"CurrentItemCandrop", Kind::Int, false},
                     {"DropItemTimeStamp", Kind::Number, false},
                     {"SubTypeDropPoint", Kind::KeyValueList, false},
                     {"StackSubType", Kind::Int, false},
                     {"SubTypeDropTimeStamp", Kind::Number, false},
                     {"CurrentSubTypeItemCandrop", Kind::Int, false},
                     {"BubbleTimeStamp", Kind::Number, false},
                     {"InInventoryTimeStamp", Kind::Number, false},
                     {"UnlockStart", Kind::Int, false},
                     {"IsHaveItemRank", Kind::Bool, false}});
    // The lookups below need an object, so a record of another type goes no further.
    if (!rec.is_object()) continue;
    std::string id = TextOf(rec, "ID");
    if (!ctx.HasItem(id)) ctx.Report(key, Dot(path, "ID"), "item \"" + id + "\" has no row in Item_Data");
    // An absent or non-integer status is read as 0, so such a record also counts as a plain item
    // below.
    int status = rec.contains("ITEM_STATUS") && rec["ITEM_STATUS"].is_number_integer()
                     ? rec["ITEM_STATUS"].get<int>()
                     : 0;
    if (status < 0 || status > 4) ctx.Report(key, Dot(path, "ITEM_STATUS"), "unknown item status");
    if (status == kStatusDoubleBubble || status == kStatusSealToNone)
      ctx.Report(key, Dot(path, "ITEM_STATUS"), "a new board holds no bubbles and no SEAL_TO_NONE items");
    // Counted before the cell is looked at, so a record with a bad Point does not also cause a
    // report about missing tutorial pieces. Items with any status other than 0 do not count.
    if (status == 0 && id == "1_2_4") ++plainFridges;
    if (status == 0 && id == "1_1_1") ++plainParts;
    if (!rec.contains("Point") || !rec["Point"].is_object()) continue;
    const Json& point = rec["Point"];
    if (!point.contains("X") || !point["X"].is_number_integer() || !point.contains("Y") ||
        !point["Y"].is_number_integer()) {
      ctx.Report(key, Dot(path, "Point"), "must be {\"X\": row, \"Y\": column}");
      continue;
    }
    int x = point["X"].get<int>(), y = point["Y"].get<int>();
    // Only cells inside the board enter the set. The first record on a cell is accepted, and each
    // later one on it is reported.
    if (x < 0 || x >= kBoardRows || y < 0 || y >= kBoardColumns)
      ctx.Report(key, Dot(path, "Point"), "cell lies outside the 9-by-7 board");
    else if (!cells.insert({x, y}).second)
      ctx.Report(key, Dot(path, "Point"), "two records on the same cell");
  }
  if (plainFridges < 1) ctx.Report(key, key, "the first orders and tutorials need a plain \"1_2_4\"");
  if (plainParts < 2) ctx.Report(key, key, "the first merge tutorial needs two plain \"1_1_1\"");
}

// Each row ties a root, the first two parts of an item id, to the items it drops first. The root
// has to belong to an existing item and the drops need rows of their own.
void CheckFirstDrops(ContentCheckContext& ctx) {
  const std::string key = TableKeys::First_Drops_Data;
  const Json* drops = ctx.Table(key, true);
  if (!drops) return;
  // Collected once up front so that each row needs just a lookup. An item with ItemTypeID 204 and
  // ItemType 4 contributes "204_4".
  std::set<std::string> roots;
  for (const auto& [id, row] : ctx.items)
    roots.insert(std::to_string(IntOf(*row, "ItemTypeID")) + "_" + std::to_string(IntOf(*row, "ItemType")));
  for (size_t i = 0; i < drops->size(); ++i) {
    const Json& rec = (*drops)[i];
    std::string path = At(key, i);
    ctx.CheckRecord(key, path, rec, {{"ItemIDRoots", Kind::Text}, {"DropIDs", Kind::TextList}});
    if (!rec.is_object()) continue;
    std::string root = TextOf(rec, "ItemIDRoots");
    if (!roots.count(root))
      ctx.Report(key, Dot(path, "ItemIDRoots"), "\"" + root + "\" is no ItemTypeID_ItemType of any item");
    if (rec.contains("DropIDs") && rec["DropIDs"].is_array())
      for (size_t j = 0; j < rec["DropIDs"].size(); ++j) {
        const Json& id = rec["DropIDs"][j];
        // Entries that are not strings are passed over here, because the TextList kind above
        // covers the element type.
        if (id.is_string() && !ctx.HasItem(id.get<std::string>()))
          ctx.Report(key, At(Dot(path, "DropIDs"), j), "item \"" + id.get<std::string>() + "\" has no row");
      }
  }
}

// This table is a single object rather than a list of records, hence the false passed to Table and
// the table key serving as the path.
void CheckBubbleConfig(ContentCheckContext& ctx) {
  const std::string key = TableKeys::Double_Bubble_Config;
  const Json* config = ctx.Table(key, false);
  if (!config) return;
  ctx.CheckRecord(key, key, *config,
                  {{"UnlockLevelID", Kind::Int},
                   {"NoneDropBubble", Kind::TextList},
                   {"BasePercent", Kind::IntList},
                   {"PerLevel", Kind::IntList},
                   {"Max", Kind::IntList},
                   {"Change209_4_1_Percent", Kind::Int},
                   {"LuckyGiftPercent", Kind::Int},
                   {"MainTaskRequiredPercent", Kind::Int},
                   {"MainTaskRequiredItemTypeIDPercent", Kind::Int},
                   {"GemBonus", Kind::IntList},
                   {"GemBonusMax", Kind::IntList},
                   {"MaxDoubleBubble", Kind::Int},
                   {"LinkedItemTypeID", Kind::KeyValueList}});
  // The bubble rule reads these slots.
  for (auto [field, slots] :
       {std::pair{"Max", 2}, {"PerLevel", 2}, {"BasePercent", 4}, {"GemBonus", 4}, {"GemBonusMax", 4}}) {
    // Only the minimum length matters: a PerLevel with one entry is reported, while one with three
    // passes. A missing field or one of another type is left to CheckRecord.
    if (config->contains(field) && (*config)[field].is_array() && (int)(*config)[field].size() < slots)
      ctx.Report(key, Dot(key, field), "needs at least " + std::to_string(slots) + " slots");
  }
  if (config->contains("NoneDropBubble") && (*config)["NoneDropBubble"].is_array()) {
    const Json& ids = (*config)["NoneDropBubble"];
    for (size_t i = 0; i < ids.size(); ++i)
      if (ids[i].is_string() && !ctx.HasItem(ids[i].get<std::string>()))
        ctx.Report(key, At(Dot(key, "NoneDropBubble"), i),
                   "item \"" + ids[i].get<std::string>() + "\" has no row");
  }
  if (config->contains("LinkedItemTypeID") && (*config)["LinkedItemTypeID"].is_array()) {
    const Json& links = (*config)["LinkedItemTypeID"];
    for (size_t i = 0; i < links.size(); ++i) {
      // Both sides of a link must parse as an integer and name a known chain. They are tested
      // separately, so one bad link can give two reports.
      for (const char* side : {"Key", "Value"}) {
        auto chain = ParseInt(TextOf(links[i], side));
        if (!chain || !ctx.chains.count(static_cast<int>(*chain)))
          ctx.Report(key, Dot(At(Dot(key, "LinkedItemTypeID"), i), side), "must be the type id of a chain");
      }
    }
  }
}

// Serves both the main and the mini discovery tables, which share one layout. The reward rows are
// read first because the list check needs the full set of their levels, and they are checked even
// if the list itself is unavailable.
void CheckDiscovery(ContentCheckContext& ctx, const std::string& listKey, const std::string& rewardKey) {
  const Json* list = ctx.Table(listKey, true);
  const Json* rewards = ctx.Table(rewardKey, true);
  std::set<long long> rewardLevels;
  if (rewards) {
    for (size_t i = 0; i < rewards->size(); ++i) {
      const Json& row = (*rewards)[i];
      std::string path = At(rewardKey, i);
      ctx.CheckRecord(rewardKey, path, row, {{"Level", Kind::Int}, {"Rewards", Kind::KeyValueList}});
      if (!row.is_object()) continue;
      // The insert both records the level and detects a repeat. A level that is not an integer
      // never enters the set, so items of that level are reported as lacking a reward row.
      if (row.contains("Level") && row["Level"].is_number_integer() &&
          !rewardLevels.insert(row["Level"].get<long long>()).second)
        ctx.Report(rewardKey, Dot(path, "Level"), "level listed twice");
      if (row.contains("Rewards"))
        ctx.CheckKeyValueCounts(rewardKey, Dot(path, "Rewards"), row["Rewards"], kCurrencyKeys);
    }
  }
  if (!list) return;
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& id = (*list)[i];
    if (!id.is_string()) {
      ctx.Report(listKey, At(listKey, i), "must be an item id");
      continue;
    }
    const Json* row = ctx.Item(id.get<std::string>());
    if (!row) {
      ctx.Report(listKey, At(listKey, i), "item \"" + id.get<std::string>() + "\" has no row");
    } else if (rewards && !rewardLevels.count(IntOf(*row, "ItemLevel"))) {
      ctx.Report(listKey, At(listKey, i),
                 "no " + rewardKey + " row for level " + std::to_string(IntOf(*row, "ItemLevel")));
    }
  }
}

// Rows have the same form as the discovery rewards, but repeated levels are not looked for and no
// currency key list is handed to the count check.
void CheckMiniDrops(ContentCheckContext& ctx) {
  const std::string key = TableKeys::MiniDropItems;
  const Json* table = ctx.Table(key, true);
  if (!table) return;
  for (size_t i = 0; i < table->size(); ++i) {
    const Json& row = (*table)[i];
    std::string path = At(key, i);
    ctx.CheckRecord(key, path, row, {{"Level", Kind::Int}, {"Rewards", Kind::KeyValueList}});
    if (row.is_object() && row.contains("Rewards"))
      ctx.CheckKeyValueCounts(key, Dot(path, "Rewards"), row["Rewards"], {});
  }
}

// The index into the price list is the number of slots owned: entry 3 prices the fourth slot and
// entry 31 the thirty-second. A list of 31 prices would therefore leave the last purchase without
// one.
void CheckInventory(ContentCheckContext& ctx) {
  const std::string slots = TableKeys::Buy_Slot;
  if (const Json* prices = ctx.Table(slots, true)) {
    // Slots are bought from 3 up to 32, each priced by the entry of the current count.
    if (prices->size() < 32)
      ctx.Report(slots, slots, "needs at least 32 prices (one per slot count up to 31)");
    for (size_t i = 0; i < prices->size(); ++i) {
      const Json& price = (*prices)[i];
      // The type is tested first because the comparison with 0 reads the price as an integer.
      // Entries outside 3 to 31 need only be integers, so a 0 is accepted there.
      if (!price.is_number_integer())
        ctx.Report(slots, At(slots, i), "must be an integer gem price");
      else if (i >= 3 && i <= 31 && price.get<long long>() <= 0)
        ctx.Report(slots, At(slots, i), "a slot that can be bought needs a price above 0");
    }
  }
}

}  // namespace
}  // namespace mk::content

namespace mk {

// Ties each table key to its rule and, where there is one, its check. A new board table needs an
// entry here, or its check is never reached through this registration.
void RegisterBoardTables() {
  using content::ContentCheckContext;
  static constexpr TableEntry kTables[] = {
      {TableKeys::First_Board_Data, TableRule::TestMode, content::CheckFirstBoard},
      {TableKeys::First_Drops_Data, TableRule::TestMode, content::CheckFirstDrops},
      {TableKeys::Double_Bubble_Config, TableRule::TestMode, content::CheckBubbleConfig},
      {TableKeys::DiscoveryList, TableRule::TestMode,
       [](ContentCheckContext& ctx) {
         // The lambda captures nothing and names its keys itself, which lets a check with two
         // extra parameters fit the same slot as the plain functions. It also covers the reward
         // table, whose own entry has no check; removing this one would leave both unchecked.
         content::CheckDiscovery(ctx, TableKeys::DiscoveryList, TableKeys::DiscoveryRewards);
       }},
      // Checked with DiscoveryList.
      {TableKeys::DiscoveryRewards, TableRule::TestMode},
      {TableKeys::MiniDiscoveryList, TableRule::TestMode,
       [](ContentCheckContext& ctx) {
         content::CheckDiscovery(ctx, TableKeys::MiniDiscoveryList, TableKeys::MiniDiscoveryRewards);
       }},
      // Checked with MiniDiscoveryList.
      {TableKeys::MiniDiscoveryRewards, TableRule::TestMode},
      {TableKeys::MiniDropItems, TableRule::TestMode, content::CheckMiniDrops},
      {TableKeys::Buy_Slot, TableRule::BuiltIn, content::CheckInventory},
  };
  TableRegistry::Game().Register("board", kTables);
}

}  // namespace mk
