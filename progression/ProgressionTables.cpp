/*
 * Checks the content of the order, level, milestone and furniture tables against each other and
 * reports what does not fit through the ContentCheckContext. CheckProgressionTables runs in a
 * fixed order because later passes use what earlier ones collect: furniture look counts first,
 * then the row of each task id, then the level of each order and the highest level. Only with all
 * of these can it match orders to levels, test whether an order's items can be made, and bound the
 * levels a milestone asks for. RegisterProgressionTables hooks the check into the table registry.
 */
#include "progression/ProgressionTables.h"

#include <algorithm>

#include "core/devtools/ContentCheckContext.h"
#include "core/tables/TableKeys.h"
#include "core/tables/TableRegistry.h"
#include "progression/daily/DailyTables.h"
#include "progression/tutorial/TutorialTableChecks.h"

namespace mk::content {
namespace {

const std::string kLevels = TableKeys::Level_Data;
const std::string kTasks = TableKeys::task_data;

// Task ids the game names in its code, and the level they belong to.
const std::vector<std::string> kNamedTasks = {"0_1_1", "0_1_2", "0_1_3", "0_1_9", "0_1_12", "0_1_13",
                                              "0_2_1", "0_2_2", "0_3_1", "0_3_2", "0_3_3",  "0_3_4"};
// Furniture the restaurant's code names.
const std::vector<int> kNamedFurniture = {100, 107, 113, 119};

// Empty parts are kept, so callers can rely on the count: "1_100_1" gives three parts, "1_" gives
// "1" and an empty one, and an empty text gives a single empty part.
std::vector<std::string> SplitUnderscore(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find('_', start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

const std::vector<FieldSpec> kTaskFields = {
    {"TaskID", Kind::Text},
    {"TaskType", Kind::Int},
    {"UnlockRequirements", Kind::KeyValueList},
    {"CompleteCondition", Kind::KeyValueList},
    {"FunitureID", Kind::Text},
    {"Rewards", Kind::KeyValueList},
};

// The skin counts of every furniture of TableKeys::decoration_data.
std::map<int, size_t> LoadFurniture(ContentCheckContext& ctx) {
  const std::string key = TableKeys::decoration_data;
  std::map<int, size_t> skins;
  const Json* table = ctx.Table(key, false);
  // With an empty map, every furniture text that parses is later reported as having no row.
  if (!table) return skins;
  ctx.CheckRecord(key, key, *table, {{"decorationsCollection", Kind::Array}});
  const Json& list = ListOf(*table, "decorationsCollection");
  bool chooser = false, bought = false;
  for (size_t i = 0; i < list.size(); ++i) {
    std::string path = At(Dot(key, "decorationsCollection"), i);
    ctx.CheckRecord(key, path, list[i],
                    {{"id", Kind::Int}, {"skinPrices", Kind::IntList}, {"currencies", Kind::IntList}});
    int id = IntOf(list[i], "id", -1);
    // The look count includes the unbuilt look 0: prices 0, 50, 80 make three entries, of which
    // skins 1 and 2 are real.
    const Json& prices = ListOf(list[i], "skinPrices");
    if (prices.size() < 2)
      ctx.Report(key, Dot(path, "skinPrices"), "needs the unbuilt look 0 and at least one real look");
    if (!prices.empty() && prices[0].is_number_integer() && prices[0].get<int>() > 0)
      ctx.Report(key, Dot(path, "skinPrices"), "look 0 is the unbuilt look and cannot cost anything");
    if (ListOf(list[i], "currencies").size() != prices.size())
      ctx.Report(key, Dot(path, "currencies"), "needs one entry per look");
    // A repeated id is reported and the first row's look count stays in the map. Rows that fall
    // back to -1 collide with each other here too.
    if (!skins.emplace(id, prices.size()).second) ctx.Report(key, Dot(path, "id"), "furniture listed twice");
    // Look 0 is not a choice, so a chooser needs at least three entries, meaning two real looks.
    chooser = chooser || prices.size() > 2;
    for (const auto& p : prices) bought = bought || (p.is_number_integer() && p.get<int>() > 0);
  }
  if (!chooser) ctx.Report(key, key, "no furniture has more than 2 looks, so the skin chooser never opens");
  if (!bought) ctx.Report(key, key, "no look is bought with coins");
  for (int id : kNamedFurniture)
    if (!skins.count(id)) ctx.Report(key, key, "the restaurant needs furniture " + std::to_string(id));
  return skins;
}

// Splits a text such as "1_100_1" into restaurant 1, furniture 100 and skin 1, and tests each
// part. It stops early when the id cannot be read or has no row, because the later tests need
// both. The skin part may be left out; the restaurant and the furniture may not. Levels pass
// needsChooser as true, orders pass false.
void CheckFurnitureText(ContentCheckContext& ctx, const std::string& table, const std::string& path,
                        const std::string& text, const std::map<int, size_t>& furniture, bool needsChooser) {
  auto parts = SplitUnderscore(text);
  auto id = parts.size() >= 2 ? ParseInt(parts[1]) : std::nullopt;
  if (!id) {
    ctx.Report(table, path, "\"" + text + "\" must be restaurant_furniture_skin, as in \"1_100_1\"");
    return;
  }
  auto found = furniture.find(static_cast<int>(*id));
  if (found == furniture.end()) {
    ctx.Report(table, path, "furniture " + parts[1] + " has no row in decoration_data");
    return;
  }
  // Integer division: furniture 119 belongs to restaurant 1. A first part that is not a number is
  // an empty optional, which never equals a value, so it is reported as well.
  if (ParseInt(parts[0]) != *id / 100)
    ctx.Report(table, path, "the restaurant number must be the furniture id / 100");
  if (parts.size() >= 3) {
    // With three looks the skins 1 and 2 pass; 0 is the unbuilt look and 3 lies past the end.
    auto skin = ParseInt(parts[2]);
    if (!skin || *skin < 1 || static_cast<size_t>(*skin) >= found->second)
      ctx.Report(table, path, "skin " + parts[2] + " is not a real look of furniture " + parts[1]);
  }
  // The chooser is what lets the restaurant introduce events and missions after a level-up.
  if (needsChooser && found->second <= 2)
    ctx.Report(table, path,
               "furniture " + parts[1] + " has 2 looks or fewer, so this level-up opens no skin chooser");
}

void CheckProgressionTables(ContentCheckContext& ctx) {
  // The text keys are built from the row's number, so level 3 needs "name_level_3" and milestone 3
  // needs "name_day_3".
  if (const Json* levels = ctx.Table(kLevels, true))
    for (const auto& row : *levels)
      ctx.NeedText("name_level_" + std::to_string(IntOf(row, "Level")), "level name");
  if (const Json* milestones = ctx.Table(TableKeys::Milestones_Data, true))
    for (const auto& row : *milestones)
      ctx.NeedText("name_day_" + std::to_string(IntOf(row, "ID")), "milestone name");

  auto furniture = LoadFurniture(ctx);
  CheckTutorialConditions(ctx);

  // Maps a task id to its row, so that the later passes can find the order again and name its row
  // in their reports.
  std::map<std::string, size_t> taskIndex;
  const Json* tasks = ctx.Table(kTasks, true);
  if (tasks) {
    for (size_t i = 0; i < tasks->size(); ++i) {
      const Json& task = (*tasks)[i];
      std::string path = At(kTasks, i);
      ctx.CheckRecord(kTasks, path, task, kTaskFields);
      std::string id = TextOf(task, "TaskID");
      // A malformed id is reported but still indexed, so the checks against the levels run for it
      // too.
      if (!IsThreeNumberId(id))
        ctx.Report(kTasks, Dot(path, "TaskID"), "\"" + id + "\" must be three numbers joined by \"_\"");
      // The first row keeps the id; the item check further down reads that row alone.
      if (!taskIndex.emplace(id, i).second)
        ctx.Report(kTasks, Dot(path, "TaskID"), "\"" + id + "\" is listed twice");
      const int type = IntOf(task, "TaskType");
      // Types 4 and 5 wait for a level instead of asking for items. They may have an empty
      // CompleteCondition but need an unlock entry with key "2"; for the other types an empty
      // condition is an error and the unlock list is not looked at.
      const bool levelTask = type == 4 || type == 5;
      if (!levelTask && ListOf(task, "CompleteCondition").empty())
        ctx.Report(kTasks, Dot(path, "CompleteCondition"), "an order needs at least one item");
      // An empty unlock list is reported as well, since none_of holds for an empty range. Begin
      // and end come from separate ListOf calls, so both calls have to refer to the same list.
      if (levelTask &&
          std::none_of(ListOf(task, "UnlockRequirements").begin(), ListOf(task, "UnlockRequirements").end(),
                       [](const Json& need) { return TextOf(need, "Key") == "2"; }))
        ctx.Report(kTasks, Dot(path, "UnlockRequirements"),
                   "a level task needs the level it waits for (key 2)");
      ctx.CheckKeyValueCounts(kTasks, Dot(path, "CompleteCondition"), ListOf(task, "CompleteCondition"), {});
      // Task rewards are granted as items: a named key such as "Coin" has no row.
      ctx.CheckKeyValueCounts(kTasks, Dot(path, "Rewards"), ListOf(task, "Rewards"), {});
      std::string fid = TextOf(task, "FunitureID");
      // An order may go without furniture. A level may not: its text is passed on even when empty
      // and then fails the format test.
      if (!fid.empty()) CheckFurnitureText(ctx, kTasks, Dot(path, "FunitureID"), fid, furniture, false);
    }
    for (const auto& id : kNamedTasks)
      if (!taskIndex.count(id)) ctx.Report(kTasks, kTasks, "the game needs the order \"" + id + "\"");
  }

  const Json* levels = ctx.Table(kLevels, true);
  // The milestone checks at the end depend on the highest level, so they are skipped too when
  // there is no level table.
  if (!levels) return;
  std::map<std::string, int> levelOfTask;
  int maxLevel = 0;
  for (size_t i = 0; i < levels->size(); ++i) {
    const Json& row = (*levels)[i];
    std::string path = At(kLevels, i);
    ctx.CheckRecord(kLevels, path, row,
                    {{"Level", Kind::Int},
                     {"Exp", Kind::Int},
                     {"Rewards", Kind::KeyValueList},
                     {"TaskRequire", Kind::TextList},
                     {"FunitureID", Kind::Text},
                     {"StoryID", Kind::Text},
                     {"IconID", Kind::Text}});
    int level = IntOf(row, "Level", -1);
    // Row index 2 must hold level 3. While this holds, the highest level equals the number of
    // rows.
    if (level != static_cast<int>(i) + 1)
      ctx.Report(kLevels, Dot(path, "Level"),
                 "levels must run 1, 2, 3... in order; expected " + std::to_string(i + 1));
    maxLevel = std::max(maxLevel, level);
    const Json& require = ListOf(row, "TaskRequire");
    if (require.empty()) ctx.Report(kLevels, Dot(path, "TaskRequire"), "a level needs orders");
    for (size_t j = 0; j < require.size(); ++j) {
      // get<std::string>() throws for another JSON type, so such an entry is passed over.
      if (!require[j].is_string()) continue;
      std::string id = require[j].get<std::string>();
      std::string at = At(Dot(path, "TaskRequire"), j);
      // Without the task table the index is empty, and every order would be reported as missing.
      if (tasks && !taskIndex.count(id))
        ctx.Report(kLevels, at, "order \"" + id + "\" has no row in task_data");
      auto parts = SplitUnderscore(id);
      // "0_3_2" fits level 3 only; in the list of level 4 it is reported.
      if (parts.size() != 3 || ParseInt(parts[1]) != level)
        ctx.Report(kLevels, at, "order \"" + id + "\" must carry the level in its middle part");
      // An id seen before is reported and stays with the level that listed it first.
      if (!levelOfTask.emplace(id, level).second)
        ctx.Report(kLevels, at, "order \"" + id + "\" belongs to two levels");
    }
    // Level rewards are granted by their id text: they must be item ids.
    ctx.CheckKeyValueCounts(kLevels, Dot(path, "Rewards"), ListOf(row, "Rewards"), {});
    CheckFurnitureText(ctx, kLevels, Dot(path, "FunitureID"), TextOf(row, "FunitureID"), furniture, true);
    if (TextOf(row, "IconID").empty()) ctx.Report(kLevels, Dot(path, "IconID"), "every level needs an icon");
  }
  bool hasStoryFurniture = false;
  for (const auto& row : *levels)
    hasStoryFurniture = hasStoryFurniture || TextOf(row, "FunitureID") == "1_100_1";
  if (!hasStoryFurniture)
    ctx.Report(kLevels, kLevels, "no level unlocks \"1_100_1\" (the first story follows it)");

  if (tasks) {
    // The reverse of the lookup above: a row that no level requires is reported, at the row number
    // kept in the index.
    for (const auto& [id, index] : taskIndex)
      if (!levelOfTask.count(id))
        ctx.Report(kTasks, Dot(At(kTasks, index), "TaskID"), "order \"" + id + "\" belongs to no level");
    // Every order of level N must be makeable from what the player can have at level N.
    for (const auto& [id, level] : levelOfTask) {
      auto found = taskIndex.find(id);
      // An order without a row was already reported while the levels were read.
      if (found == taskIndex.end()) continue;
      auto obtainable = ctx.ObtainableAtLevel(level);
      const Json& cond = ListOf((*tasks)[found->second], "CompleteCondition");
      for (size_t j = 0; j < cond.size(); ++j) {
        std::string item = TextOf(cond[j], "Key");
        // An item unknown to the context is passed over; this test is only about known items that
        // come too late. An order of level 2 whose item needs a producer owned from level 4 on is
        // reported.
        if (ctx.HasItem(item) && !obtainable.count(item))
          ctx.Report(kTasks, Dot(At(Dot(At(kTasks, found->second), "CompleteCondition"), j), "Key"),
                     "no producer the player can own at level " + std::to_string(level) + " leads to \"" +
                         item + "\"");
      }
    }
  }

  const std::string key = TableKeys::Milestones_Data;
  const Json* milestones = ctx.Table(key, true);
  if (!milestones) return;
  if (milestones->empty()) ctx.Report(key, key, "the milestone chain needs at least one milestone");
  for (size_t i = 0; i < milestones->size(); ++i) {
    const Json& row = (*milestones)[i];
    std::string path = At(key, i);
    ctx.CheckRecord(key, path, row,
                    {{"ID", Kind::Int},
                     {"Exp", Kind::Int},
                     {"Rewards", Kind::KeyValueList},
                     {"LevelRequire", Kind::IntList},
                     {"IconID", Kind::Text}});
    // The current milestone is found by GameData.Day, which starts at 1 and only grows by one.
    if (IntOf(row, "ID", -1) != static_cast<int>(i) + 1)
      ctx.Report(key, Dot(path, "ID"), "milestone ids must run 1, 2, 3... in order");
    ctx.CheckKeyValueCounts(key, Dot(path, "Rewards"), ListOf(row, "Rewards"), {});
    const Json& require = ListOf(row, "LevelRequire");
    if (require.empty()) ctx.Report(key, Dot(path, "LevelRequire"), "a milestone needs levels");
    // The last level has no level after it, so it cannot be passed: with a highest level of 10,
    // the values 1 to 9 are accepted and 10 is reported. Entries that are not integers are
    // skipped, as get<int>() would not give a meaningful number for them.
    for (size_t j = 0; j < require.size(); ++j)
      if (require[j].is_number_integer() && (require[j].get<int>() < 1 || require[j].get<int>() >= maxLevel))
        ctx.Report(key, At(Dot(path, "LevelRequire"), j), "the player can never get past this level");
    if (TextOf(row, "IconID").empty()) ctx.Report(key, Dot(path, "IconID"), "every milestone needs an icon");
  }
}

}  // namespace
}  // namespace mk::content

namespace mk {

void RegisterProgressionTables() {
  // Only the first entry carries the check, because that one function reads the other tables as
  // well; a check on each of them would repeat the same reports. The array is static and so
  // outlives this call.
  static constexpr TableEntry kTables[] = {
      // One check covers the orders, the levels, the milestones and the furniture they name.
      {TableKeys::task_data, TableRule::TestMode, content::CheckProgressionTables},
      {TableKeys::Level_Data, TableRule::TestMode},
      {TableKeys::Milestones_Data, TableRule::TestMode},
      {TableKeys::decoration_data, TableRule::BuiltIn},
  };
  TableRegistry::Game().Register("progression", kTables);
  RegisterDailyTables();
}

}  // namespace mk
