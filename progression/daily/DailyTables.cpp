/*
 * Checks the content of the daily order and mission tables and registers both tables with their
 * check functions. Each check reads the tables through the context and reports what it finds,
 * without changing a row. Orders are checked row by row first, while their chains are collected
 * per group and difficulty step. The collected steps are then checked for gaps and alternatives,
 * and finally the rows are compared with what each level's own orders ask for.
 */
#include "progression/daily/DailyTables.h"

#include <algorithm>

#include "core/devtools/ContentCheckContext.h"
#include "core/tables/TableKeys.h"
#include "core/tables/TableRegistry.h"
#include "progression/daily/DailyTableKeys.h"
#include "progression/tutorial/TutorialConditions.h"

namespace mk::content {
namespace {

constexpr int kMaxDailyStep = 12;
// The panel's bar divides the claims by ten, and the fifth chest needs ten of them.
constexpr int kDailyMissionCount = 10;

// Turns a condition list into the set of item types it asks for. Items the context does not know
// are skipped, and an item without a type counts as -1.
std::set<int> TypesAskedFor(const ContentCheckContext& ctx, const Json& conditions) {
  std::set<int> types;
  for (const auto& line : conditions)
    if (const Json* item = ctx.Item(TextOf(line, "Key"))) types.insert(IntOf(*item, "ItemTypeID", -1));
  return types;
}

// A daily order is only drawn on chains the level's current orders leave free,
// and from a level's start every order of it is current (the queue only decides
// which show as cards). Reports a group that some step leaves without a
// candidate then, once per group and level.
void CheckDailyCandidates(ContentCheckContext& ctx, const Json& daily) {
  const Json* levels = ctx.Table(TableKeys::Level_Data, true);
  const Json* tasks = ctx.Table(TableKeys::task_data, true);
  if (!levels || !tasks) return;
  std::map<std::string, std::set<int>> taskTypes;
  for (const auto& task : *tasks)
    taskTypes[TextOf(task, "TaskID")] = TypesAskedFor(ctx, ListOf(task, "CompleteCondition"));
  struct Candidate {
    int group, step, unlock;
    std::set<int> types;
  };
  std::vector<Candidate> candidates;
  // Rows without a task are passed over here, since CheckDailyOrders already tests their shape.
  for (const auto& row : daily) {
    if (!row.is_object() || !row.contains("GameTask")) continue;
    candidates.push_back({IntOf(row, "ItemType", -1), IntOf(row, "SetNo", -1), IntOf(row, "LevelUnlock", 1),
                          TypesAskedFor(ctx, ListOf(row["GameTask"], "CompleteCondition"))});
  }
  for (const auto& level : *levels) {
    const int number = IntOf(level, "Level");
    std::set<int> blocked;
    for (const auto& id : ListOf(level, "TaskRequire"))
      if (id.is_string())
        blocked.insert(taskTypes[id.get<std::string>()].begin(), taskTypes[id.get<std::string>()].end());
    // group -> step -> has a candidate
    std::map<int, std::map<int, bool>> open;
    for (const auto& c : candidates) {
      // Locked rows are left out entirely, so a step whose rows all unlock later is not reported
      // for this level.
      if (c.unlock > number) continue;
      bool free = std::none_of(c.types.begin(), c.types.end(), [&](int t) { return blocked.count(t) > 0; });
      // One free row is enough for the step. If the level's orders ask for type 201, a row on 201
      // is blocked, but another on 203 at the same step keeps it open. With both types blocked the
      // entry stays false and is reported.
      open[c.group][c.step] = open[c.group][c.step] || free;
    }
    for (const auto& [group, bySet] : open)
      for (const auto& [step, ok] : bySet) {
        if (ok) continue;
        ctx.Report(TableKeys::DailyTask, TableKeys::DailyTask,
                   "group " + std::to_string(group) + " has no candidate at step " + std::to_string(step) +
                       " at level " + std::to_string(number) +
                       ": the level's orders ask for every chain it offers, so it gets no daily order");
        // The steps are visited in rising order, so the report names the lowest blocked one.
        break;
      }
  }
}

void CheckDailyOrders(ContentCheckContext& ctx) {
  const std::string key = TableKeys::DailyTask;
  const Json* table = ctx.Table(key, true);
  if (!table) return;
  // Stays empty when task_data is not there, and then the test for ids shared with level orders
  // finds nothing.
  std::set<std::string> levelTasks;
  if (const Json* tasks = ctx.Table(TableKeys::task_data, true))
    for (const auto& task : *tasks) levelTasks.insert(TextOf(task, "TaskID"));

  std::set<std::string> ids;
  // Groups already reported for opening before the tutorial, so a group with many early rows gives
  // one message, about its first.
  std::set<int> earlyGroups;
  // group -> step -> chains its candidates ask for
  std::map<int, std::map<int, std::set<std::set<int>>>> steps;
  for (size_t i = 0; i < table->size(); ++i) {
    const Json& row = (*table)[i];
    std::string path = At(key, i);
    ctx.CheckRecord(key, path, row,
                    {{"GameTask", Kind::Object},
                     {"ItemType", Kind::Int},
                     {"LevelUnlock", Kind::Int},
                     {"SetNo", Kind::Int},
                     {"TimeLimit", Kind::Int}});
    // The lookups below need the GameTask key to exist. A row skipped here does not count for its
    // step either, so it can also lead to a report of a missing step.
    if (!row.is_object() || !row.contains("GameTask")) continue;
    const Json& task = row["GameTask"];
    std::string taskPath = Dot(path, "GameTask");
    ctx.CheckRecord(key, taskPath, task,
                    {{"TaskID", Kind::Text},
                     {"TaskType", Kind::Int},
                     {"UnlockRequirements", Kind::KeyValueList},
                     {"CompleteCondition", Kind::KeyValueList},
                     {"FunitureID", Kind::Text},
                     {"Rewards", Kind::KeyValueList}});
    std::string id = TextOf(task, "TaskID");
    if (!IsThreeNumberId(id))
      ctx.Report(key, Dot(taskPath, "TaskID"), "\"" + id + "\" must be three numbers joined by \"_\"");
    if (!ids.insert(id).second) ctx.Report(key, Dot(taskPath, "TaskID"), "\"" + id + "\" is listed twice");
    if (levelTasks.count(id))
      ctx.Report(key, Dot(taskPath, "TaskID"), "\"" + id + "\" is also a level order in task_data");
    const Json& cond = ListOf(task, "CompleteCondition");
    if (cond.empty()) ctx.Report(key, Dot(taskPath, "CompleteCondition"), "an order needs at least one item");
    ctx.CheckKeyValueCounts(key, Dot(taskPath, "CompleteCondition"), cond, {});
    ctx.CheckKeyValueCounts(key, Dot(taskPath, "Rewards"), ListOf(task, "Rewards"), {"Coin"});
    if (ListOf(task, "Rewards").empty())
      ctx.Report(key, Dot(taskPath, "Rewards"), "a daily order needs a reward");

    // A missing number becomes -1, which fails the range tests below.
    int step = IntOf(row, "SetNo", -1), unlock = IntOf(row, "LevelUnlock", -1);
    if (step < 1 || step > kMaxDailyStep)
      ctx.Report(key, Dot(path, "SetNo"), "difficulty steps run from 1 to " + std::to_string(kMaxDailyStep));
    if (IntOf(row, "TimeLimit") <= 0)
      ctx.Report(key, Dot(path, "TimeLimit"), "an order needs time to be made");
    if (unlock < 1) ctx.Report(key, Dot(path, "LevelUnlock"), "the lowest level must be 1 or more");
    // The first daily card is explained by its tutorial; a group must not open before it.
    if (unlock >= 1 && unlock < TutorialConditions::kDailyTutorialLevel &&
        earlyGroups.insert(IntOf(row, "ItemType", -1)).second)
      ctx.Report(key, Dot(path, "LevelUnlock"),
                 "group " + std::to_string(IntOf(row, "ItemType", -1)) + " opens at level " +
                     std::to_string(unlock) + ", before the daily-orders tutorial at level " +
                     std::to_string(TutorialConditions::kDailyTutorialLevel));
    // The chains are the first numbers of the item ids: an order for "209_4_1" and "205_7_1" uses
    // 205 and 209.
    std::set<int> chainsUsed;
    // A missing or too low unlock level is raised to 1 here, so the items are still checked
    // against a real level.
    auto obtainable = ctx.ObtainableAtLevel(std::max(unlock, 1));
    for (size_t j = 0; j < cond.size(); ++j) {
      std::string item = TextOf(cond[j], "Key");
      if (auto parsed = ParseItemId(item)) chainsUsed.insert((*parsed)[0]);
      // An item the game does not have is not reported as unobtainable as well.
      if (ctx.HasItem(item) && !obtainable.count(item))
        ctx.Report(key, Dot(At(Dot(taskPath, "CompleteCondition"), j), "Key"),
                   "no producer the player can own at level " + std::to_string(unlock) + " leads to \"" +
                       item + "\"");
    }
    // A set of sets, so two rows on the same chains count once: two orders on 201 alone are one
    // alternative, and an order on 203 makes it two.
    steps[IntOf(row, "ItemType", -1)][step].insert(chainsUsed);
  }
  for (const auto& [group, bySet] : steps) {
    // A group is only held to its own highest step. One that ends at step 4 is searched for gaps
    // from 1 to 4, not up to 12. The map entry exists only through an insert, so there is always a
    // last step to read.
    int top = bySet.rbegin()->first;
    for (int step = 1; step <= top; ++step) {
      auto found = bySet.find(step);
      if (found == bySet.end()) {
        ctx.Report(key, key,
                   "group " + std::to_string(group) + " has no order at step " + std::to_string(step) +
                       ", so a finished or expired order there leaves the list");
      } else if (found->second.size() < 2) {
        // A level order on that chain would block the whole step.
        ctx.Report(key, key,
                   "group " + std::to_string(group) + " step " + std::to_string(step) +
                       " needs alternatives on different chains");
      }
    }
  }
  CheckDailyCandidates(ctx, *table);
}

// The game code relies on fixed ids: mission 1 counts the login, and the find button treats 2, 6
// and 10 specially. That is why both the number of rows and their order are checked.
void CheckDailyMissions(ContentCheckContext& ctx) {
  const std::string key = TableKeys::DailyMissions;
  const Json* table = ctx.Table(key, true);
  if (!table) return;
  for (const auto& row : *table)
    ctx.NeedText("txt_Mission_Name_" + std::to_string(IntOf(row, "ID")), "daily mission name");
  if (table->size() != kDailyMissionCount)
    ctx.Report(key, key, "the game counts exactly ten missions, ids 1 to 10");
  for (size_t i = 0; i < table->size(); ++i) {
    const Json& row = (*table)[i];
    std::string path = At(key, i);
    ctx.CheckRecord(key, path, row,
                    {{"ID", Kind::Int}, {"Rewards", Kind::KeyValueList}, {"Count", Kind::Int}});
    if (IntOf(row, "ID", -1) != static_cast<int>(i) + 1)
      ctx.Report(key, Dot(path, "ID"), "mission ids must run 1 to 10 in order");
    // With a count of 0 the mission would be due right after the reset, as its progress of 0
    // already reaches it.
    if (IntOf(row, "Count") < 1) ctx.Report(key, Dot(path, "Count"), "a mission needs a count of at least 1");
    const Json& rewards = ListOf(row, "Rewards");
    if (rewards.empty()) {
      ctx.Report(key, Dot(path, "Rewards"), "a mission needs a reward");
      // The checks below read the first reward, so a row without one ends here.
      continue;
    }
    // Only the first reward is paid, and only as a currency.
    std::string reward = TextOf(rewards[0], "Key");
    if (!kCurrencyKeys.count(reward))
      ctx.Report(key, Dot(At(Dot(path, "Rewards"), 0), "Key"), "must be \"Gem\", \"Energy\" or \"Coin\"");
    // Claim reads an unreadable amount as 0, so such a mission would be used up without paying
    // anything.
    auto amount = ParseInt(TextOf(rewards[0], "Value"));
    if (!amount || *amount < 1)
      ctx.Report(key, Dot(At(Dot(path, "Rewards"), 0), "Value"), "must be an amount of at least 1");
    if (rewards.size() > 1) ctx.Report(key, Dot(path, "Rewards"), "only the first reward is ever paid");
  }
}

}  // namespace
}  // namespace mk::content

namespace mk {

// Each entry joins a table key, its rule and the function that checks it, so a new daily table
// needs a line here to be checked.
void RegisterDailyTables() {
  static constexpr TableEntry kTables[] = {
      {TableKeys::DailyTask, TableRule::TestMode, content::CheckDailyOrders},
      {TableKeys::DailyMissions, TableRule::BuiltIn, content::CheckDailyMissions},
  };
  TableRegistry::Game().Register("progression", kTables);
}

}  // namespace mk
