/*
 * Checks the item table row by row and as a whole, and builds the item index and chains that other
 * checks use. CheckItemTables first indexes all rows, then checks each one, because a row may name
 * items that come later in the table. With the index complete it looks at links between chains:
 * which producer drops a product, and whether each chain can be obtained at all. CheckInfoMaxLevel
 * comes last and compares a second table with the finished chains. Findings go to the context's
 * problem list, and a bad row does not stop the rest.
 */
#include <algorithm>
#include <sstream>

#include "core/devtools/ContentCheckContext.h"
#include "core/tables/TableKeys.h"

namespace mk::content {
namespace {

const std::string kItems = TableKeys::Item_Data;

// No entry is marked optional and the rows are checked strictly, so a new column in the table
// needs an entry here, and an entry here needs the column in every row.
const std::vector<FieldSpec> kItemFields = {
    {"ID", Kind::Text},
    {"ItemType", Kind::Int},
    {"ItemLevel", Kind::Int},
    {"ItemTypeID", Kind::Int},
    {"Rarity", Kind::Int},
    {"Cost", Kind::Int},
    {"MergeID", Kind::Text},
    {"IconID", Kind::Text},
    {"SellPrice", Kind::Int},
    {"SubType", Kind::Int},
    {"SubTypeDrop", Kind::KeyValueList},
    {"SubTypeDropPoint", Kind::KeyValueList},
    {"MaxStackSubType", Kind::Int},
    {"DropPerStackSubType", Kind::Int},
    {"SubTypeRecharge", Kind::Int},
    {"DropItem", Kind::KeyValueList},
    {"DropItemPoint", Kind::KeyValueList},
    {"NumberDropPerStack", Kind::Int},
    {"MaxStack", Kind::Int},
    {"StackRecharge", Kind::Int},
    {"SpeedUpCost", Kind::Int},
    {"DropItemLastID", Kind::Text},
};

// Highest level of each value item, as long as the value tables that price them.
const std::map<int, int> kValueItemMaxLevel = {{202, 5}, {204, 6}, {206, 4}, {209, 5}, {210, 6}};

// Rows the game names in its code.
const std::vector<std::string> kNamedRows = {
    "204_4_1", "204_4_3", "209_4_1", "209_4_2", "300_1_1", "202_4_5", "205_7_2",
    "201_7_1", "203_7_1", "205_7_1", "500_1_1", "1_1_1",   "1_1_2",   "1_2_4",
};

// Product chain -> the chain whose energy producers the chain popup's find button looks for.
const std::map<int, int> kItemPerMachine = {{2, 1},   {3, 1},   {5, 4},   {6, 4},   {8, 7},
                                            {9, 7},   {11, 10}, {13, 12}, {14, 12}, {16, 15},
                                            {18, 15}, {17, 16}, {19, 18}};

// An empty text gives no parts and a separator at the end adds none: "a,b," gives two. Spaces are
// kept, so "a, b" gives " b" as its second part.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, sep)) parts.push_back(part);
  return parts;
}

// Drop ids, weights and pity counters of one drop table and its counter list.
// Producer counters are reset by position, so their list must match the drops
// entry by entry; the auto-dropper's counters are matched by id.
void CheckDropTable(ContentCheckContext& ctx, const std::string& path, const Json& row, const char* dropField,
                    const char* pointField, bool byPosition) {
  const Json& drops = ListOf(row, dropField);
  const Json& points = ListOf(row, pointField);
  long long total = 0;
  for (size_t i = 0; i < drops.size(); ++i) {
    // Malformed entries were already reported by the field check of the row.
    if (!drops[i].is_object() || !drops[i].contains("Key")) continue;
    std::string id = TextOf(drops[i], "Key");
    std::string entryPath = At(Dot(path, dropField), i);
    if (!ctx.HasItem(id)) ctx.Report(kItems, Dot(entryPath, "Key"), "dropped item \"" + id + "\" has no row");
    // Weights are texts in the table. Only valid ones enter the total, so 60 and 40 pass the sum
    // check below, while 60 and a negative weight leave 60 and bring a second report.
    auto weight = ParseInt(TextOf(drops[i], "Value"));
    if (!weight || *weight < 0)
      ctx.Report(kItems, Dot(entryPath, "Value"), "weight must be a whole percent");
    else
      total += *weight;
    bool counted = false;
    // Used for matching by id, where the order of the counters does not matter. With matching by
    // position, drops A, B against counters B, A give two reports although both ids are present.
    for (size_t j = 0; j < points.size(); ++j) counted = counted || TextOf(points[j], "Key") == id;
    if (byPosition && (i >= points.size() || TextOf(points[i], "Key") != id))
      ctx.Report(kItems, At(Dot(path, pointField), i),
                 "must name \"" + id + "\" at the same position as " + dropField);
    else if (!byPosition && !counted)
      ctx.Report(kItems, Dot(path, pointField), "has no counter for \"" + id + "\"");
  }
  // The loop above covers only positions that have a drop, so surplus counters have to be caught
  // here.
  if (byPosition && points.size() > drops.size())
    ctx.Report(kItems, Dot(path, pointField), std::string("has more entries than ") + dropField);
  for (size_t i = 0; i < points.size(); ++i) {
    // A missing or non-numeric counter fails as well as a negative one. Zero is accepted when the
    // table has a single drop, since there are no others to shut out.
    auto pity = ParseInt(TextOf(points[i], "Value"));
    if (!pity || *pity < 0)
      ctx.Report(kItems, Dot(At(Dot(path, pointField), i), "Value"),
                 "pity counter must be a whole number of 0 or more");
    else if (*pity == 0 && drops.size() > 1)
      ctx.Report(kItems, Dot(At(Dot(path, pointField), i), "Value"),
                 "a counter of 0 forces this drop every time, so the others never drop");
  }
  // An empty drop table is no error at this point; CheckItemRow decides which kinds of item need
  // one.
  if (!drops.empty() && total != 100)
    ctx.Report(kItems, Dot(path, dropField),
               "weights add up to " + std::to_string(total) + ", not 100 (the draw runs from 1 to 99)");
}

// Needs the complete item index, since merge results and drops are looked up in it. Missing
// numbers become -1, which fails the id and type tests instead of passing for a real value.
void CheckItemRow(ContentCheckContext& ctx, const std::string& path, const Json& row) {
  std::string id = TextOf(row, "ID");
  int type = IntOf(row, "ItemType", -1), level = IntOf(row, "ItemLevel", -1),
      chain = IntOf(row, "ItemTypeID", -1);
  // The id puts the chain first and the type second, unlike the order of the fields: "1_2_4" is
  // chain 1, type 2, level 4.
  if (id != std::to_string(chain) + "_" + std::to_string(type) + "_" + std::to_string(level))
    ctx.Report(kItems, Dot(path, "ID"),
               "\"" + id + "\" must be ItemTypeID_ItemType_ItemLevel (" + std::to_string(chain) + "_" +
                   std::to_string(type) + "_" + std::to_string(level) + ")");
  if (type < 1 || type > 9 || type == 8) ctx.Report(kItems, Dot(path, "ItemType"), "unknown item type");
  if (TextOf(row, "IconID").empty()) ctx.Report(kItems, Dot(path, "IconID"), "every item needs an icon");

  std::string merge = TextOf(row, "MergeID");
  // An empty text or "0" means that the item does not merge further.
  if (!merge.empty() && merge != "0") {
    const Json* next = ctx.Item(merge);
    if (!next) {
      ctx.Report(kItems, Dot(path, "MergeID"), "merge result \"" + merge + "\" has no row");
    } else if (IntOf(*next, "ItemTypeID") != chain || IntOf(*next, "ItemLevel") != level + 1) {
      ctx.Report(kItems, Dot(path, "MergeID"),
                 "merge result \"" + merge + "\" is not the next level of the chain");
    }
  }

  CheckDropTable(ctx, path, row, "DropItem", "DropItemPoint", true);
  // Auto-drops are a second drop table beside DropItem, so a row with SubType 1 can have both.
  // Their counters are matched by id, hence the false.
  if (IntOf(row, "SubType") == 1) {
    CheckDropTable(ctx, path, row, "SubTypeDrop", "SubTypeDropPoint", false);
    if (ListOf(row, "SubTypeDrop").empty())
      ctx.Report(kItems, Dot(path, "SubTypeDrop"), "an auto-dropper needs drops");
    for (const char* field : {"SubTypeRecharge", "DropPerStackSubType", "MaxStackSubType"})
      if (IntOf(row, field) <= 0)
        ctx.Report(kItems, Dot(path, field), "an auto-dropper needs a value above 0");
  }

  std::string last = TextOf(row, "DropItemLastID");
  // The value 999_999_999 is accepted without a row. It is not empty, so it also satisfies the
  // chest rule further down.
  if (!last.empty() && last != "999_999_999" && !ctx.HasItem(last))
    ctx.Report(kItems, Dot(path, "DropItemLastID"), "last drop \"" + last + "\" has no row");

  // The two groups share the need for drops and stack sizes, but differ in the rest: of the first
  // group only type 2 needs a recharge period, while both timed types need one and a last drop
  // too. Types in neither group must have no DropItem entries.
  bool producer = type == 2 || type == 3 || type == 5 || type == 7;
  bool timed = type == 6 || type == 9;
  if (producer || timed) {
    if (ListOf(row, "DropItem").empty())
      ctx.Report(kItems, Dot(path, "DropItem"), "this kind drops items: it needs a drop table");
    // One report covers both fields and is placed at NumberDropPerStack, even when MaxStack is the
    // one at 0.
    if (IntOf(row, "NumberDropPerStack") <= 0 || IntOf(row, "MaxStack") <= 0)
      ctx.Report(kItems, Dot(path, "NumberDropPerStack"), "drops per stack and max stack must be above 0");
  }
  if (type == 2 && IntOf(row, "StackRecharge") <= 0)
    ctx.Report(kItems, Dot(path, "StackRecharge"), "an energy producer needs a recharge period above 0");
  if (timed) {
    if (IntOf(row, "StackRecharge") <= 0)
      ctx.Report(kItems, Dot(path, "StackRecharge"), "a chest needs an opening time");
    if (last.empty())
      ctx.Report(kItems, Dot(path, "DropItemLastID"),
                 "a chest needs a last drop, or once open it drops for ever");
  }
  if (!producer && !timed && !ListOf(row, "DropItem").empty())
    ctx.Report(kItems, Dot(path, "DropItem"), "this kind never drops: the drop table is never used");

  // Chains absent from the map have no upper limit here. For chain 202, levels 1 to 5 pass and
  // level 6 is reported.
  auto maxLevel = kValueItemMaxLevel.find(chain);
  if (maxLevel != kValueItemMaxLevel.end() && (level < 1 || level > maxLevel->second))
    ctx.Report(
        kItems, Dot(path, "ItemLevel"),
        "value item level must lie within its value table (1 to " + std::to_string(maxLevel->second) + ")");
}

// Compares in both directions: each row must match its chain, and each chain must have a row. It
// relies on ctx.chains being filled, which is why CheckItemTables calls it at the end.
void CheckInfoMaxLevel(ContentCheckContext& ctx) {
  const std::string key = TableKeys::Info_Max_Level;
  const Json* table = ctx.Table(key, true);
  if (!table) return;
  std::set<int> listed;
  for (size_t i = 0; i < table->size(); ++i) {
    const Json& row = (*table)[i];
    std::string path = At(key, i);
    ctx.CheckRecord(
        key, path, row,
        {{"Key", Kind::Text}, {"Value", Kind::Text}, {"Source", Kind::Text}, {"LevelThreshold", Kind::Int}});
    auto chainKey = ParseInt(TextOf(row, "Key"));
    if (!chainKey) {
      ctx.Report(key, Dot(path, "Key"), "must be a chain's item type id");
      continue;
    }
    int chain = static_cast<int>(*chainKey);
    // A repeated chain is reported, but its row is still compared like the first.
    if (!listed.insert(chain).second) ctx.Report(key, Dot(path, "Key"), "chain listed twice");
    auto found = ctx.chains.find(chain);
    if (found == ctx.chains.end()) {
      ctx.Report(key, Dot(path, "Key"), "no item of chain " + std::to_string(chain) + " in Item_Data");
      continue;
    }
    std::vector<std::string> value = Split(TextOf(row, "Value"), ',');
    // The match is exact in ids, order and spacing: a chain of 2_1_1 and 2_1_2 needs
    // "2_1_1,2_1_2". A space after the comma is enough to fail.
    if (value != found->second) {
      std::string expected;
      for (const auto& id : found->second) expected += (expected.empty() ? "" : ",") + id;
      ctx.Report(key, Dot(path, "Value"), "must list the chain's ids in level order: " + expected);
    }
    // Only parts containing "_" are taken for item ids; others are left unchecked.
    for (const auto& source : Split(TextOf(row, "Source"), ','))
      if (source.find('_') != std::string::npos && !ctx.HasItem(source))
        ctx.Report(key, Dot(path, "Source"), "source \"" + source + "\" has no row");
  }
  for (const auto& [chain, ids] : ctx.chains)
    if (!listed.count(chain)) ctx.Report(key, key, "chain " + std::to_string(chain) + " has no row");
}

}  // namespace

// Fills ctx.items and ctx.chains as it goes, so it must run once per context and before the checks
// that look up ids. If the table cannot be used, Table has reported it and both stay empty.
void CheckItemTables(ContentCheckContext& ctx) {
  const Json* table = ctx.Table(kItems, true);
  if (!table) return;
  // Chain to level to id. The ordered inner map gives each chain in level order, whatever the
  // order of the rows.
  std::map<int, std::map<int, std::string>> byLevel;
  for (size_t i = 0; i < table->size(); ++i) {
    const Json& row = (*table)[i];
    ctx.CheckRecord(kItems, At(kItems, i), row, kItemFields);
    if (!row.is_object()) continue;
    std::string id = TextOf(row, "ID");
    if (ctx.items.count(id)) ctx.Report(kItems, Dot(At(kItems, i), "ID"), "\"" + id + "\" is listed twice");
    // emplace keeps the first row of a repeated id. The stored pointer refers to the table cached
    // in the context, which owns the row.
    ctx.items.emplace(id, &row);
    auto& levels = byLevel[IntOf(row, "ItemTypeID", -1)];
    // When two rows share a level, the first keeps its place in the chain; the second is still
    // found by id in ctx.items.
    if (!levels.emplace(IntOf(row, "ItemLevel", -1), id).second)
      ctx.Report(kItems, Dot(At(kItems, i), "ItemLevel"), "two rows of the same chain share this level");
  }
  for (const auto& [chain, levels] : byLevel) {
    int expect = 1;
    for (const auto& [level, id] : levels) {
      // Gives one report for each gap: levels 1, 2, 4 report level 3, and levels 1, 4 report only
      // level 2. Counting then goes on from the level found, so the later levels are not reported
      // again.
      if (level != expect)
        ctx.Report(kItems, kItems,
                   "chain " + std::to_string(chain) + " skips level " + std::to_string(expect));
      expect = level + 1;
      ctx.chains[chain].push_back(id);
    }
  }
  // Starts only after the index is complete; in the first loop, a merge result further down the
  // table would look as if it had no row.
  for (size_t i = 0; i < table->size(); ++i)
    if ((*table)[i].is_object()) CheckItemRow(ctx, At(kItems, i), (*table)[i]);

  for (const auto& id : kNamedRows)
    if (!ctx.HasItem(id)) ctx.Report(kItems, kItems, "the game needs a row \"" + id + "\"");
  // If the row is absent, the loop above has already said so; here only its type is tested.
  if (const Json* fridge = ctx.Item("1_2_4"); fridge && IntOf(*fridge, "ItemType") != 2)
    ctx.Report(kItems, kItems, "\"1_2_4\" must be an energy producer (ItemType 2)");

  // The chain popup's find button looks for an energy producer of the mapped chain.
  for (const auto& [product, machine] : kItemPerMachine) {
    // A product chain without rows has nothing to be served, so the mapping applies only to chains
    // in the table.
    if (!ctx.chains.count(product)) continue;
    bool served = false;
    for (const auto& id : ctx.chains[machine]) {
      const Json* row = ctx.Item(id);
      if (!row || IntOf(*row, "ItemType") != 2) continue;
      for (const auto& drop : ListOf(*row, "DropItem")) {
        auto key = ParseItemId(TextOf(drop, "Key"));
        // The first number of an id is its chain, so for product 2 any drop such as "2_1_3" will
        // do, whatever its level or weight.
        served = served || (key && (*key)[0] == product);
      }
    }
    if (!served)
      ctx.Report(kItems, kItems,
                 "chain " + std::to_string(product) + " must be dropped by an energy producer of chain " +
                     std::to_string(machine));
  }

  // Every chain must come from somewhere: a drop table, or a list that hands items out.
  std::set<std::string> handedOut;
  for (const auto& [id, row] : ctx.items) {
    for (const char* field : {"DropItem", "SubTypeDrop"})
      for (const auto& drop : ListOf(*row, field)) handedOut.insert(TextOf(drop, "Key"));
    std::string last = TextOf(*row, "DropItemLastID");
    if (!last.empty()) handedOut.insert(last);
  }
  // The two sets answer different questions: handedOut holds only what items yield, while given
  // also takes in the starting board, shop, rewards and event board.
  std::set<std::string> given = handedOut;
  for (const char* key : std::initializer_list<const char*>{
           TableKeys::First_Board_Data, TableKeys::Level_Data, TableKeys::task_data,
           TableKeys::Milestones_Data, TableKeys::Shop_Item_Config, TableKeys::MiniDropItems}) {
    const Json* list = ctx.Table(key, true);
    if (!list) continue;
    for (const auto& row : *list) {
      if (!row.is_object()) continue;
      // The listed tables come in different shapes, so each row is read both for an ID of its own
      // and for a Rewards list; ids that belong to no chain do no harm.
      if (row.contains("ID") && row["ID"].is_string()) given.insert(row["ID"].get<std::string>());
      for (const auto& reward : ListOf(row, "Rewards")) given.insert(TextOf(reward, "Key"));
    }
  }
  // The merge event's small board starts every week from its own layout.
  if (const Json* board = ctx.Table(TableKeys::event_merge_board, false))
    for (const auto& cell : ListOf(*board, "IIDOnBoard")) given.insert(TextOf(cell, "ID"));
  for (const auto& [chain, ids] : ctx.chains) {
    // One obtainable member is enough for the chain.
    bool reachable =
        std::any_of(ids.begin(), ids.end(), [&](const std::string& id) { return given.count(id) > 0; });
    // The bonus bubble and the event seed are placed by the game itself.
    if (!reachable && chain != 300 && chain != 500)
      ctx.Report(kItems, kItems,
                 "chain " + std::to_string(chain) + " is reachable from no producer, chest or reward");
    bool product = kItemPerMachine.count(chain) > 0;
    bool dropped =
        std::any_of(ids.begin(), ids.end(), [&](const std::string& id) { return handedOut.count(id) > 0; });
    // A product chain must meet the stricter test: being given as a reward makes it reachable, but
    // an item must also yield it.
    if (product && !dropped)
      ctx.Report(kItems, kItems, "product chain " + std::to_string(chain) + " is dropped by no producer");
  }
  CheckInfoMaxLevel(ctx);
}

}  // namespace mk::content
