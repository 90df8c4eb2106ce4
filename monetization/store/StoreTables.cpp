/*
 * Checks the shop and store tables and registers them with the table registry. Each check first
 * looks at single records, then at what the whole table must offer, such as enough rows for the
 * shop's slots or the packs that offers look up by name. CheckPackList is shared by both pack
 * tables and fills the id and name indexes that CheckStorePacks uses for its further checks.
 * Problems are reported through the context with the path of the field, and checking goes on, so
 * one run can list many of them.
 */
#include "monetization/store/StoreTables.h"

#include "core/devtools/ContentCheckContext.h"
#include "core/tables/TableKeys.h"
#include "core/tables/TableRegistry.h"
#include "monetization/store/StoreTableKeys.h"

namespace mk::content {
namespace {

const std::string kProductPrefix = "com.marigold.kitchen.";
// Products the game names itself.
const std::vector<std::string> kNamedProducts = {"starter1", "starter2", "relaxcorneroffer", "newstarter1",
                                                 "newstarter2"};
const std::set<std::string> kPackKeys = {"Coin",       "Gem",        "Energy",
                                         "MiniTicket", "KeyEndless", "UprgadeEnergy"};
// The daily three-pack offer draws from three pools of pack names.
constexpr int kDailyPools = 3;
// With 3 pools of 6 the table must hold 18 names, from "name_daily1_1" to "name_daily3_6".
constexpr int kDailyPoolSize = 6;
constexpr size_t kRelaxSteps = 20;
constexpr int kShopOpensAtLevel = 5;

const std::vector<FieldSpec> kPackFields = {
    {"PackID", Kind::Text},   {"Price", Kind::Number},       {"PackTier", Kind::Text},
    {"PackName", Kind::Text}, {"Items", Kind::KeyValueList}, {"packLifeTime", Kind::Int},
};

void CheckShopItems(ContentCheckContext& ctx) {
  const std::string key = TableKeys::Shop_Item_Config;
  const Json* table = ctx.Table(key, true);
  if (!table) return;
  // These three gather what the whole table offers at the shop's opening level. They are judged
  // only after the loop, since no single row has to meet them.
  bool adRow = false, gemRow = false;
  std::set<int> coinTypes;
  for (size_t i = 0; i < table->size(); ++i) {
    const Json& row = (*table)[i];
    std::string path = At(key, i);
    ctx.CheckRecord(key, path, row,
                    {{"ID", Kind::Text},
                     {"Cost", Kind::KeyValueList},
                     {"Ads", Kind::Int},
                     {"Type_ID", Kind::Int},
                     {"LevelThreshold", Kind::Int},
                     {"Limit", Kind::Int}});
    std::string id = TextOf(row, "ID");
    const Json* item = ctx.Item(id);
    if (!item) {
      ctx.Report(key, Dot(path, "ID"), "item \"" + id + "\" has no row in Item_Data");
    } else if (IntOf(*item, "ItemTypeID") != IntOf(row, "Type_ID", -1)) {
      ctx.Report(key, Dot(path, "Type_ID"), "must be the item's ItemTypeID");
    }
    bool hasGem = false, hasCoin = false;
    const Json& cost = ListOf(row, "Cost");
    // A row may carry several prices. Each entry is checked on its own, while hasGem and hasCoin
    // remember whether either currency occurred at all.
    for (size_t j = 0; j < cost.size(); ++j) {
      std::string currency = TextOf(cost[j], "Key");
      if (currency != "Coin" && currency != "Gem")
        ctx.Report(key, Dot(At(Dot(path, "Cost"), j), "Key"), "a price is in \"Coin\" or \"Gem\"");
      auto price = ParseInt(TextOf(cost[j], "Value"));
      if (!price || *price < 1)
        ctx.Report(key, Dot(At(Dot(path, "Cost"), j), "Value"), "must be a price of at least 1");
      hasGem = hasGem || currency == "Gem";
      hasCoin = hasCoin || currency == "Coin";
    }
    // Order cards show a sold item's gem price; coin items are never marked.
    if (!hasGem && IntOf(row, "Type_ID") != 204) ctx.Report(key, Dot(path, "Cost"), "needs a \"Gem\" price");
    if (IntOf(row, "Limit") < 1) ctx.Report(key, Dot(path, "Limit"), "a slot needs a stock of at least 1");
    // Rows open at level 5 or below count towards the slots; a row with a threshold of 6 is still
    // checked above but cannot fill one.
    if (IntOf(row, "LevelThreshold") <= kShopOpensAtLevel) {
      adRow = adRow || IntOf(row, "Ads") == 1;
      gemRow = gemRow || hasGem;
      // A set, so rows of the same type count once: coin rows of types 1, 1 and 2 give a size of
      // 2, and the check for 3 reports it.
      if (hasCoin) coinTypes.insert(IntOf(row, "Type_ID"));
    }
  }
  if (!adRow) ctx.Report(key, key, "no row for the ad slot when the shop opens at level 5");
  if (!gemRow) ctx.Report(key, key, "no row for the gem slots when the shop opens at level 5");
  if (coinTypes.size() < 3)
    ctx.Report(key, key, "the three coin slots need rows of at least 3 different Type_ID at level 5");
}

// Checks the fields, ids and contents of one table's packs. The caller passes empty indexes;
// byName points into the table's own records, so it may be used only while that table is alive.
void CheckPackList(ContentCheckContext& ctx, const std::string& key, const Json& table,
                   std::set<std::string>& ids, std::map<std::string, const Json*>& byName) {
  ctx.CheckRecord(key, key, table, {{"packs", Kind::Array}});
  const Json& packs = ListOf(table, "packs");
  for (size_t i = 0; i < packs.size(); ++i) {
    std::string path = At(Dot(key, "packs"), i);
    ctx.CheckRecord(key, path, packs[i], kPackFields);
    std::string id = TextOf(packs[i], "PackID");
    // Empty ids are left out here, so several packs without an id are not reported as duplicates
    // of each other.
    if (!id.empty() && !ids.insert(id).second)
      ctx.Report(key, Dot(path, "PackID"), "product \"" + id + "\" listed twice");
    // The first pack with a name wins; a later one with the same name does not replace it.
    byName.emplace(TextOf(packs[i], "PackName"), &packs[i]);
    const Json& items = ListOf(packs[i], "Items");
    if (items.empty()) ctx.Report(key, Dot(path, "Items"), "a pack needs something in it");
    for (size_t j = 0; j < items.size(); ++j) {
      ctx.CheckRewardKey(key, Dot(At(Dot(path, "Items"), j), "Key"), TextOf(items[j], "Key"), kPackKeys);
      auto amount = ParseInt(TextOf(items[j], "Value"));
      // An amount of 0 passes, unlike a shop price, which must be at least 1; -1 or text that is
      // not a number is reported.
      if (!amount || *amount < 0)
        ctx.Report(key, Dot(At(Dot(path, "Items"), j), "Value"), "must be a whole amount");
    }
  }
}

void CheckStorePacks(ContentCheckContext& ctx) {
  const std::string key = TableKeys::IAP_Config;
  if (const Json* table = ctx.Table(key, false)) {
    for (const auto& pack : ListOf(*table, "packs"))
      if (!TextOf(pack, "PackName").empty()) ctx.NeedText(TextOf(pack, "PackName"), "store pack name");
    std::set<std::string> ids;
    std::map<std::string, const Json*> byName;
    CheckPackList(ctx, key, *table, ids, byName);
    for (const auto& name : kNamedProducts)
      if (!ids.count(kProductPrefix + name))
        ctx.Report(key, key, "the store needs the product \"" + kProductPrefix + name + "\"");
    auto relax = byName.find("name_relaxcorneroffer");
    // Name and product id must belong to the same pack. Having both somewhere in the table is not
    // enough, because the pack is found by its name first.
    if (relax == byName.end() || TextOf(*relax->second, "PackID") != kProductPrefix + "relaxcorneroffer")
      ctx.Report(key, key,
                 "the relax corner's buy-all pack \"name_relaxcorneroffer\" must sell \"" + kProductPrefix +
                     "relaxcorneroffer\"");
    int hourglass = 0;
    for (const auto& pack : ListOf(*table, "packs")) {
      const Json& items = ListOf(pack, "Items");
      // Only a pack's first item decides. A pack counts when its id contains "hourglass" and the
      // first part of that item's id is 209; an empty pack or an unreadable id does not count.
      auto first = items.empty() ? std::nullopt : ParseItemId(TextOf(items[0], "Key"));
      if (TextOf(pack, "PackID").find("hourglass") != std::string::npos && first && (*first)[0] == 209)
        ++hourglass;
    }
    if (hourglass < 2) ctx.Report(key, key, "the hourglass offer needs at least 2 packs of time-skip items");
    for (int pool = 1; pool <= kDailyPools; ++pool)
      for (int n = 1; n <= kDailyPoolSize; ++n) {
        std::string name = "name_daily" + std::to_string(pool) + "_" + std::to_string(n);
        if (!byName.count(name))
          ctx.Report(key, key,
                     "daily offer pool " + std::to_string(pool) + " needs the pack \"" + name + "\"");
      }
  }

  const std::string relaxKey = TableKeys::relax_corner;
  if (const Json* table = ctx.Table(relaxKey, false)) {
    // Fresh indexes, so a product may appear in both tables and is reported only when it is
    // repeated within one.
    std::set<std::string> ids;
    std::map<std::string, const Json*> byName;
    CheckPackList(ctx, relaxKey, *table, ids, byName);
    // More than 20 entries are fine; 19 are reported.
    if (ListOf(*table, "packs").size() < kRelaxSteps)
      ctx.Report(relaxKey, relaxKey, "the ladder shows 20 steps; the table needs at least 20 entries");
  }
}

}  // namespace
}  // namespace mk::content

namespace mk {

void RegisterStoreTables() {
  // Static storage keeps the entries valid after this function returns. The relax_corner entry
  // names no check of its own because CheckStorePacks reads that table as well.
  static constexpr TableEntry kTables[] = {
      {TableKeys::Shop_Item_Config, TableRule::TestMode, content::CheckShopItems},
      {TableKeys::IAP_Config, TableRule::BuiltIn, content::CheckStorePacks},
      // Checked with IAP_Config.
      {TableKeys::relax_corner, TableRule::BuiltIn},
  };
  TableRegistry::Game().Register("monetization", kTables);
}

}  // namespace mk
