/*
 * Checks the live events' content tables and reports mistakes in them. RegisterEventTables pairs
 * table keys with a rule and, for all but one, a check function, and hands the list to
 * TableRegistry. A check gets a ContentCheckContext, fetches its tables from it and sends its
 * findings back through Report. Shared helpers test the shape of records and rewards; the checks
 * built on them add entry counts, rising thresholds and agreement between tables. A finding
 * doesn't stop a check, so one run can report several mistakes.
 */
#include "events/EventTables.h"

#include <algorithm>
#include <cmath>

#include "core/data/OrderTickets.h"
#include "core/devtools/ContentCheckContext.h"
#include "core/tables/TableKeys.h"
#include "core/tables/TableRegistry.h"
#include "monetization/store/StoreTableKeys.h"

namespace mk::content {
namespace {

// The report texts below spell these limits out as words and digits, so a changed limit needs its
// message changed as well.
constexpr size_t kPassLevels = 30;
constexpr int kTaskPassTicketCap = 254;
constexpr size_t kEndlessOffers = 24;
constexpr size_t kEndlessMilestones = 3;
constexpr size_t kDailyRewardEntries = 32;

// The reward keys accepted in the events' reward lists. Perks are added for single cells, and the
// endless offers pass a list of their own that also holds KeyEndless.
const std::set<std::string> kEventKeys = {"Coin", "Gem", "Energy"};

// Builds the field list of an event's settings record: three common fields, then the optional time
// and dayStart, then the caller's extras. EventRecord(false, false) gives just nameEvent, active
// and level.
std::vector<FieldSpec> EventRecord(bool withTime, bool withDays, std::vector<FieldSpec> extra = {}) {
  std::vector<FieldSpec> fields = {{"nameEvent", Kind::Text}, {"active", Kind::Bool}, {"level", Kind::Int}};
  if (withTime) fields.push_back({"time", Kind::Int});
  if (withDays) fields.push_back({"dayStart", Kind::Text});
  fields.insert(fields.end(), extra.begin(), extra.end());
  return fields;
}

void CheckRecordTable(ContentCheckContext& ctx, const std::string& key,
                      const std::vector<FieldSpec>& fields) {
  // A table that can't be fetched is skipped here. In this code the second argument is false for
  // tables read as one object and true for those read as a list of rows.
  if (const Json* table = ctx.Table(key, false)) ctx.CheckRecord(key, key, *table, fields);
}

// Rewards written as {"typeReward", "number"}, as pass cells and chests hold them.
void CheckRewardItems(ContentCheckContext& ctx, const std::string& key, const std::string& path,
                      const Json& items, const std::set<std::string>& extraKeys) {
  if (items.empty()) ctx.Report(key, path, "needs at least one reward");
  // The extras go into a copy, so a perk allowed in one cell doesn't become allowed in the next.
  std::set<std::string> allowed = kEventKeys;
  allowed.insert(extraKeys.begin(), extraKeys.end());
  for (size_t i = 0; i < items.size(); ++i) {
    std::string at = At(path, i);
    ctx.CheckRecord(key, at, items[i], {{"typeReward", Kind::Text}, {"number", Kind::Int}});
    ctx.CheckRewardKey(key, Dot(at, "typeReward"), TextOf(items[i], "typeReward"), allowed);
    if (IntOf(items[i], "number") < 1) ctx.Report(key, Dot(at, "number"), "must be at least 1");
  }
}

void CheckItemList(ContentCheckContext& ctx, const std::string& key, const std::string& path,
                   const Json& cell, const std::set<std::string>& extraKeys) {
  // A cell wraps its rewards in an "items" array; the path is extended to match, so that reports
  // point at the reward itself.
  ctx.CheckRecord(key, path, cell, {{"items", Kind::Array}});
  CheckRewardItems(ctx, key, Dot(path, "items"), ListOf(cell, "items"), extraKeys);
}

bool Contains(const Json& cell, const std::string& reward) {
  for (const auto& item : ListOf(cell, "items"))
    if (TextOf(item, "typeReward") == reward) return true;
  return false;
}

// The task-ticket pass is paid by orders: the orders of its opening level must
// reach its first step, and a player who finishes one level's orders a day for
// the pass's lifetime must reach its top.
void CheckTaskPassProgress(ContentCheckContext& ctx) {
  const std::string key = TableKeys::item_event_pass_data;
  const Json* pass = ctx.Table(TableKeys::event_pass_data, false);
  const Json* steps = ctx.Table(key, false);
  const Json* levels = ctx.Table(TableKeys::Level_Data, true);
  const Json* tasks = ctx.Table(TableKeys::task_data, true);
  const Json* chains = ctx.Table(TableKeys::Info_Max_Level, true);
  // The sums below need all five tables and the items, so with one of them absent the check ends
  // without a report.
  if (!pass || !steps || !levels || !tasks || !chains || ctx.items.empty()) return;
  const Json& list = ListOf(*steps, "ItemEventPass");
  if (list.empty()) return;
  std::map<int, size_t> chainLength;
  for (const auto& row : *chains) {
    // Value is a comma-separated list of ids, so its length is the commas plus one: "11,12,13" has
    // two commas and gives 3. An empty Value would count as 1 by that rule and is left out, as is
    // a key that isn't a number.
    auto type = ParseInt(TextOf(row, "Key"));
    const std::string ids = TextOf(row, "Value");
    if (type && !ids.empty())
      chainLength[static_cast<int>(*type)] = static_cast<size_t>(std::count(ids.begin(), ids.end(), ',')) + 1;
  }
  // The map points into the tasks table instead of copying it. If a TaskID occurs twice, the later
  // row is the one used.
  std::map<std::string, const Json*> taskById;
  for (const auto& task : *tasks) taskById[TextOf(task, "TaskID")] = &task;
  // Tickets of one order. The lines are added as fractions and the sum is cut once at the end: two
  // lines of 1.6 pay 3, whereas cutting each line would pay 2. A line whose item or chain is
  // unknown adds nothing.
  auto orderTickets = [&](const Json& task) {
    float sum = 0.f;
    for (const auto& line : ListOf(task, "CompleteCondition")) {
      const Json* item = ctx.Item(TextOf(line, "Key"));
      // An unknown item takes the same end() as an unknown chain, so one test below covers both.
      auto length = item ? chainLength.find(IntOf(*item, "ItemTypeID")) : chainLength.end();
      if (length != chainLength.end())
        sum += static_cast<float>(
            OrderLineTickets(IntOf(*item, "ItemLevel"), IntOf(*item, "Rarity"), length->second));
    }
    return static_cast<int>(std::trunc(sum));
  };
  std::map<int, int> ticketsOfLevel;
  for (const auto& row : *levels) {
    int sum = 0;
    for (const auto& id : ListOf(row, "TaskRequire")) {
      // An id that isn't text, or that names no task, adds nothing to the level's sum.
      auto found = id.is_string() ? taskById.find(id.get<std::string>()) : taskById.end();
      if (found != taskById.end()) sum += orderTickets(*found->second);
    }
    ticketsOfLevel[IntOf(row, "Level")] = sum;
  }
  const int open = IntOf(*pass, "level");
  // Whole days, with the remainder dropped: a time of 200000 seconds gives 2.
  const int days = IntOf(*pass, "time") / 86400;
  const int first = IntOf(list[0], "ticketRequire");
  const int top = IntOf(list[list.size() - 1], "ticketRequire");
  // The count test matters beyond this line: operator[] on a missing level would insert it with 0
  // tickets, and the loop below, which ends at the first missing level, would then run past it.
  const int opening = ticketsOfLevel.count(open) ? ticketsOfLevel[open] : 0;
  if (opening < first)
    ctx.Report(key, Dot(At(Dot(key, "ItemEventPass"), 0), "ticketRequire"),
               "the orders of level " + std::to_string(open) + ", where the pass opens, pay " +
                   std::to_string(opening) + " tickets, short of its first step (" + std::to_string(first) +
                   ")");
  int lifetime = 0, last = open;
  // One level a day from the opening level: opening at 5 with 3 days adds levels 5, 6 and 7. A
  // pass shorter than a day still gets one level, and the sum ends early where the level table
  // does.
  for (int level = open; level < open + std::max(days, 1) && ticketsOfLevel.count(level); ++level) {
    lifetime += ticketsOfLevel[level];
    last = level;
  }
  if (lifetime < top)
    ctx.Report(key, Dot(At(Dot(key, "ItemEventPass"), list.size() - 1), "ticketRequire"),
               "a level's orders a day for the pass's " + std::to_string(days) + " days (levels " +
                   std::to_string(open) + " to " + std::to_string(last) + ") pay " +
                   std::to_string(lifetime) + " tickets, short of its top (" + std::to_string(top) + ")");
}

// Serves both passes. With taskPass set, the ticket cap and the two perk cells are tested; without
// it, the itemSuper track joins the expected fields.
void CheckPassLevels(ContentCheckContext& ctx, const std::string& key, bool taskPass) {
  const Json* table = ctx.Table(key, false);
  if (!table) return;
  std::vector<FieldSpec> root = {{"ItemEventPass", Kind::Array}};
  ctx.CheckRecord(key, key, *table, root);
  const Json& levels = ListOf(*table, "ItemEventPass");
  if (levels.size() != kPassLevels)
    ctx.Report(key, Dot(key, "ItemEventPass"), "the pass has exactly 30 levels");
  // Starting from 0 means the first level must ask for at least 1 ticket.
  int previous = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    std::string path = At(Dot(key, "ItemEventPass"), i);
    std::vector<FieldSpec> fields = {
        {"ticketRequire", Kind::Int}, {"itemFree", Kind::Object}, {"itemVip", Kind::Object}};
    if (!taskPass) fields.push_back({"itemSuper", Kind::Object});
    ctx.CheckRecord(key, path, levels[i], fields);
    int need = IntOf(levels[i], "ticketRequire");
    if (need <= previous)
      ctx.Report(key, Dot(path, "ticketRequire"), "ticket totals must rise from level to level");
    if (taskPass && need > kTaskPassTicketCap)
      ctx.Report(key, Dot(path, "ticketRequire"), "tickets of this pass stop at 254");
    // Updated even after a report, so a level is compared with its direct neighbour: totals of 10,
    // 5, 7 report the 5 and not the 7.
    previous = need;
    // The perks are bound to levels 1 and 10 of the VIP track.
    std::set<std::string> perks;
    // Indexes count from 0, so 0 and 9 are levels 1 and 10. The reward keys are compared letter by
    // letter and must stay spelled as the table has them.
    if (taskPass && i == 0) perks = {"UprgadeEnergy"};
    if (taskPass && i == 9) perks = {"NewCustomer"};
    for (const char* track : {"itemFree", "itemVip", "itemSuper"}) {
      // Skips a track the level doesn't have, because the lookup below needs the key to exist. An
      // itemSuper found in the task pass is still checked, although that pass doesn't ask for one.
      if (!levels[i].is_object() || !levels[i].contains(track)) continue;
      // The perk is allowed on the VIP track alone; the other tracks get an empty set of extras.
      CheckItemList(ctx, key, Dot(path, track), levels[i][track],
                    std::string(track) == "itemVip" ? perks : std::set<std::string>{});
    }
    if (taskPass && i == 0 && levels[i].contains("itemVip")) {
      // The perk counts as one of the three, so the energy perk plus two ordinary rewards is
      // enough.
      if (ListOf(levels[i]["itemVip"], "items").size() < 3)
        ctx.Report(key, Dot(path, "itemVip"), "level 1's VIP cell shows three rewards");
      if (!Contains(levels[i]["itemVip"], "UprgadeEnergy"))
        ctx.Report(key, Dot(path, "itemVip"), "level 1's VIP cell carries the energy perk \"UprgadeEnergy\"");
    }
    if (taskPass && i == 9 && levels[i].contains("itemVip") && !Contains(levels[i]["itemVip"], "NewCustomer"))
      ctx.Report(key, Dot(path, "itemVip"), "level 10's VIP cell carries the perk \"NewCustomer\"");
  }
}

void CheckRewardRows(ContentCheckContext& ctx, const std::string& key, const Json& rows,
                     const std::string& path, size_t minimum, const std::set<std::string>& keys) {
  // The minimum is a lower bound only; a caller that needs an exact number of rows tests it
  // separately.
  if (rows.size() < minimum) ctx.Report(key, path, "needs at least " + std::to_string(minimum) + " entries");
  for (size_t i = 0; i < rows.size(); ++i) {
    // These rows hold their rewards as a key-value list, unlike the typeReward and number pairs
    // that CheckRewardItems reads.
    ctx.CheckRecord(key, At(path, i), rows[i], {{"Rewards", Kind::KeyValueList}});
    const Json& rewards = ListOf(rows[i], "Rewards");
    if (rewards.empty()) ctx.Report(key, Dot(At(path, i), "Rewards"), "needs at least one reward");
    ctx.CheckKeyValueCounts(key, Dot(At(path, i), "Rewards"), rewards, keys);
  }
}

// A bought offer is sold as the store product of its place in the chain,
// whose catalogue goods are the offer's own list.
void CheckEndlessProduct(ContentCheckContext& ctx, const std::string& key, const std::string& path,
                         size_t index, const Json& rewards) {
  // The number is the offer's place in the whole chain, free offers included: index 3 looks for
  // the product ending in 4. Inserting or removing an offer therefore changes the product expected
  // of all bought offers after it.
  const std::string product = "com.marigold.kitchen.endless_" + std::to_string(index + 1);
  const Json* iap = ctx.Table(TableKeys::IAP_Config, false);
  if (!iap) return;
  for (const auto& pack : ListOf(*iap, "packs")) {
    if (TextOf(pack, "PackID") != product) continue;
    // The lists must be equal as JSON, so the order of the goods counts too, and so does the
    // closing KeyEndless entry.
    if (ListOf(pack, "Items") != rewards)
      ctx.Report(key, Dot(path, "rewards"),
                 "the store product " + product + " sells other goods than the offer shows");
    // The first pack with this id decides; reaching the report after the loop means that none had
    // it.
    return;
  }
  ctx.Report(key, path, "a bought offer needs the store product " + product);
}

// Covers two tables independently: if the offers can't be fetched, the key milestones are still
// checked.
void CheckEndless(ContentCheckContext& ctx) {
  const std::string offers = TableKeys::item_event_endless_data;
  if (const Json* table = ctx.Table(offers, false)) {
    ctx.CheckRecord(offers, offers, *table, {{"ItemEndlessData", Kind::Array}});
    const Json& list = ListOf(*table, "ItemEndlessData");
    // An upper limit only: a shorter chain, even an empty one, passes this test.
    if (list.size() > kEndlessOffers)
      ctx.Report(offers, Dot(offers, "ItemEndlessData"), "the chain holds at most 24 offers");
    for (size_t i = 0; i < list.size(); ++i) {
      std::string path = At(Dot(offers, "ItemEndlessData"), i);
      ctx.CheckRecord(offers, path, list[i], {{"type", Kind::Int}, {"rewards", Kind::KeyValueList}});
      // The fallback of -1 makes a missing type an error instead of a free offer.
      int type = IntOf(list[i], "type", -1);
      if (type != 0 && type != 1) ctx.Report(offers, Dot(path, "type"), "an offer is free (0) or bought (1)");
      const Json& rewards = ListOf(list[i], "rewards");
      ctx.CheckKeyValueCounts(offers, Dot(path, "rewards"), rewards, {"Coin", "Gem", "Energy", "KeyEndless"});
      // The empty test comes first because back() must not be called on an empty list.
      if (rewards.empty() || TextOf(rewards.back(), "Key") != "KeyEndless")
        ctx.Report(offers, Dot(path, "rewards"), "the last reward of an offer is its \"KeyEndless\" count");
      if (type == 1) CheckEndlessProduct(ctx, offers, path, i, rewards);
    }
  }
  const std::string keys = TableKeys::item_key_endless_data;
  if (const Json* table = ctx.Table(keys, false)) {
    ctx.CheckRecord(keys, keys, *table, {{"KeyEndlessData", Kind::Array}});
    const Json& list = ListOf(*table, "KeyEndlessData");
    if (list.size() != kEndlessMilestones)
      ctx.Report(keys, Dot(keys, "KeyEndlessData"), "the key bar has exactly 3 milestones");
    int previous = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      std::string path = At(Dot(keys, "KeyEndlessData"), i);
      ctx.CheckRecord(keys, path, list[i], {{"key", Kind::Int}, {"rewards", Kind::Array}});
      // Equal counts are refused as well: with 5, 10, 10 the third milestone is reported. The
      // first must be at least 1.
      if (IntOf(list[i], "key") <= previous)
        ctx.Report(keys, Dot(path, "key"), "milestones must rise in key count");
      previous = IntOf(list[i], "key");
      CheckRewardItems(ctx, keys, Dot(path, "rewards"), ListOf(list[i], "rewards"), {});
    }
  }
}

// The merge event's starting layout: known items on distinct cells of the 5-by-5 board.
void CheckMergeBoard(ContentCheckContext& ctx) {
  const std::string key = TableKeys::event_merge_board;
  const Json* table = ctx.Table(key, false);
  if (!table) return;
  ctx.CheckRecord(key, key, *table, {{"IIDOnBoard", Kind::Array}});
  const Json& cells = ListOf(*table, "IIDOnBoard");
  if (cells.empty()) ctx.Report(key, Dot(key, "IIDOnBoard"), "the small board starts with at least one item");
  // Cells already used, stored as x * 5 + y. With y from 0 to 4 the number is different for each
  // cell: (0, 4) is 4 and (1, 0) is 5.
  std::set<int> taken;
  for (size_t i = 0; i < cells.size(); ++i) {
    std::string path = At(Dot(key, "IIDOnBoard"), i);
    ctx.CheckRecord(key, path, cells[i],
                    {{"ID", Kind::Text}, {"X", Kind::Int}, {"Y", Kind::Int}, {"ITEM_STATUS", Kind::Int}});
    if (!ctx.HasItem(TextOf(cells[i], "ID"))) ctx.Report(key, Dot(path, "ID"), "unknown item");
    int x = IntOf(cells[i], "X", -1), y = IntOf(cells[i], "Y", -1);
    // The range test has to come before the insert, because off the board the numbers overlap: (0,
    // 5) would also give 5 and look like a second item on (1, 0). A missing coordinate reads as -1
    // and is reported here.
    if (x < 0 || x > 4 || y < 0 || y > 4)
      ctx.Report(key, path, "the cell is off the 5-by-5 board");
    else if (!taken.insert(x * 5 + y).second)
      ctx.Report(key, path, "two items on one cell");
    // 0 is a valid status, so a missing one is read as -1 to be caught.
    int status = IntOf(cells[i], "ITEM_STATUS", -1);
    if (status < 0 || status > 4) ctx.Report(key, Dot(path, "ITEM_STATUS"), "a status is 0 to 4");
  }
}

void CheckRank2Rewards(ContentCheckContext& ctx) {
  const std::string key = TableKeys::item_event_rank2_data;
  if (const Json* rank2 = ctx.Table(key, false)) {
    ctx.CheckRecord(key, key, *rank2, {{"rewards", Kind::Array}});
    // Three rows is the least the second rank event may have; more are accepted.
    CheckRewardRows(ctx, key, ListOf(*rank2, "rewards"), Dot(key, "rewards"), 3, kEventKeys);
  }
}

void CheckWheel(ContentCheckContext& ctx) {
  const std::string key = TableKeys::event_spin_data;
  CheckRecordTable(
      ctx, key,
      EventRecord(false, false,
                  {{"minCoin", Kind::Int}, {"maxCoin", Kind::Int}, {"countDownAds", Kind::Int}}));
  // The shape was checked above; this part tests the values. Equal minCoin and maxCoin are
  // accepted, and so is a countDownAds of 0.
  if (const Json* wheel = ctx.Table(key, false)) {
    if (IntOf(*wheel, "minCoin") < 1) ctx.Report(key, Dot(key, "minCoin"), "must be at least 1");
    if (IntOf(*wheel, "maxCoin") < IntOf(*wheel, "minCoin"))
      ctx.Report(key, Dot(key, "maxCoin"), "must not be below minCoin");
    if (IntOf(*wheel, "countDownAds") < 0) ctx.Report(key, Dot(key, "countDownAds"), "must not be negative");
  }
}

void CheckCalendarRewards(ContentCheckContext& ctx) {
  const std::string key = TableKeys::item_daily_reward_data;
  if (const Json* daily = ctx.Table(key, true)) {
    CheckRewardRows(ctx, key, *daily, key, kDailyRewardEntries, kEventKeys);
    // The helper above refuses fewer than 32 rows and this line refuses a surplus too, so a short
    // calendar gets two reports and a long one gets one.
    if (daily->size() != kDailyRewardEntries)
      ctx.Report(key, key, "the calendar has exactly 28 days and 4 chests");
  }
}

// The reward rows of a list table of two reward entries per row.
template <const TextTableKey& Key>
void CheckTwoRewardRows(ContentCheckContext& ctx) {
  // Taking the key as a template argument gives a plain function with the signature the table of
  // checks needs, one for each key, without a lambda.
  if (const Json* rows = ctx.Table(Key, true)) CheckRewardRows(ctx, Key, *rows, Key, 2, kEventKeys);
}

}  // namespace
}  // namespace mk::content

namespace mk {

void RegisterEventTables() {
  using content::ContentCheckContext;
  using content::EventRecord;
  using content::Kind;
  // Static, so the entries stay valid after this function returns. The lambdas capture nothing,
  // which lets them stand beside the plain functions as checks.
  static constexpr TableEntry kTables[] = {
      {TableKeys::event_pass2_data, TableRule::TestMode,
       [](ContentCheckContext& ctx) {
         content::CheckRecordTable(ctx, TableKeys::event_pass2_data,
                                   EventRecord(true, true, {{"dayEnd", Kind::Text}}));
       }},
      {TableKeys::event_pass_data, TableRule::BuiltIn,
       [](ContentCheckContext& ctx) {
         content::CheckRecordTable(ctx, TableKeys::event_pass_data,
                                   EventRecord(true, true, {{"dayEnd", Kind::Text}}));
       }},
      {TableKeys::event_endless_data, TableRule::TestMode,
       [](ContentCheckContext& ctx) {
         // The endless offer's record has a dayStart but no dayEnd, unlike the passes and rank
         // events.
         content::CheckRecordTable(ctx, TableKeys::event_endless_data, EventRecord(true, true));
       }},
      {TableKeys::event_rank_data, TableRule::BuiltIn,
       [](ContentCheckContext& ctx) {
         content::CheckRecordTable(ctx, TableKeys::event_rank_data,
                                   EventRecord(true, true, {{"dayEnd", Kind::Text}}));
       }},
      {TableKeys::event_rank2_data, TableRule::TestMode,
       [](ContentCheckContext& ctx) {
         // percentSpawnTicket is declared as a Number, while the merge event's percentTicket below
         // must be an Int.
         content::CheckRecordTable(ctx, TableKeys::event_rank2_data,
                                   EventRecord(true, true,
                                               {{"dayEnd", Kind::Text},
                                                {"roundDuration", Kind::Int},
                                                {"totalEventDuration", Kind::Int},
                                                {"cooldownDuration", Kind::Int},
                                                {"botScoreInterval", Kind::Int},
                                                {"percentSpawnTicket", Kind::Number}}));
       }},
      {TableKeys::event_merge_data, TableRule::TestMode,
       [](ContentCheckContext& ctx) {
         content::CheckRecordTable(ctx, TableKeys::event_merge_data,
                                   EventRecord(true, true,
                                               {{"minGem", Kind::Int},
                                                {"maxGem", Kind::Int},
                                                {"countDownAds", Kind::Int},
                                                {"percentTicket", Kind::Int}}));
       }},
      {TableKeys::event_merge_board, TableRule::BuiltIn, content::CheckMergeBoard},
      {TableKeys::event_daily_reward_data, TableRule::TestMode,
       [](ContentCheckContext& ctx) {
         // The calendar's record has neither a time nor a dayStart.
         content::CheckRecordTable(ctx, TableKeys::event_daily_reward_data, EventRecord(false, false));
       }},
      {TableKeys::event_spin_data, TableRule::TestMode, content::CheckWheel},
      {TableKeys::item_event_pass2_data, TableRule::TestMode,
       [](ContentCheckContext& ctx) {
         content::CheckPassLevels(ctx, TableKeys::item_event_pass2_data, false);
       }},
      {TableKeys::item_event_pass_data, TableRule::TestMode,
       [](ContentCheckContext& ctx) {
         // Two checks share this entry: the levels on their own first, then whether the orders pay
         // enough tickets to climb them.
         content::CheckPassLevels(ctx, TableKeys::item_event_pass_data, true);
         content::CheckTaskPassProgress(ctx);
       }},
      // One check covers the endless offer's products and its key milestones.
      {TableKeys::item_event_endless_data, TableRule::TestMode, content::CheckEndless},
      {TableKeys::item_key_endless_data, TableRule::TestMode},
      {TableKeys::item_event_rank_data, TableRule::TestMode,
       content::CheckTwoRewardRows<TableKeys::item_event_rank_data>},
      {TableKeys::item_event_rank2_data, TableRule::TestMode, content::CheckRank2Rewards},
      {TableKeys::item_event_spin_data, TableRule::TestMode,
       content::CheckTwoRewardRows<TableKeys::item_event_spin_data>},
      {TableKeys::item_daily_reward_data, TableRule::TestMode, content::CheckCalendarRewards},
  };
  TableRegistry::Game().Register("events", kTables);
}

}  // namespace mk
