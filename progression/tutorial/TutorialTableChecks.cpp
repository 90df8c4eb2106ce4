/*
 * Verifies that the table data lets the tutorials start, and reports each obstacle to the check
 * context without changing anything. The task checks need only the task table: they look for the
 * row a tutorial waits for and for a level requirement that would keep it from being ready. The
 * queue check needs both tables: it works out the earliest level at which a reward enters the
 * incoming queue and compares that with the level set for the order information.
 */
#include "progression/tutorial/TutorialTableChecks.h"

#include <map>
#include <optional>

#include "core/devtools/ContentCheckContext.h"
#include "core/tables/TableKeys.h"
#include "progression/tutorial/TutorialConditions.h"

namespace mk::content {
namespace {

// Value items are paid out at once; every other reward waits in the incoming queue.
bool GoesToQueue(const std::string& key) {
  // Currency keys, keys that do not parse as an item id, and ids whose first part is 202, 204 or
  // 206 stay out of the queue.
  if (kCurrencyKeys.count(key)) return false;
  auto id = ParseItemId(key);
  return id && (*id)[0] != 202 && (*id)[0] != 204 && (*id)[0] != 206;
}

// The level is where the item arrives, not where it is listed; table and path point a report at
// the reward entry itself.
struct QueueFill {
  int level;
  std::string table, path, what;
};

// The first level at which the incoming queue holds an item: an order reward
// of level N arrives at N, a level reward of level N at N + 1.
std::optional<QueueFill> FirstQueueFill(const Json& levels, const Json& tasks) {
  std::map<std::string, size_t> taskIndex;
  // With duplicate task ids the first row wins, since emplace keeps an existing entry.
  for (size_t i = 0; i < tasks.size(); ++i) taskIndex.emplace(TextOf(tasks[i], "TaskID"), i);
  std::optional<QueueFill> first;
  auto offer = [&first](QueueFill fill) {
    // The strict comparison keeps the first candidate on a tie. Level rows may come in any order,
    // because the lowest level wins wherever it stands.
    if (!first || fill.level < first->level) first = std::move(fill);
  };
  for (size_t i = 0; i < levels.size(); ++i) {
    const int level = IntOf(levels[i], "Level");
    const Json& rewards = ListOf(levels[i], "Rewards");
    for (size_t j = 0; j < rewards.size(); ++j)
      if (GoesToQueue(TextOf(rewards[j], "Key")))
        offer({level + 1, TableKeys::Level_Data, At(Dot(At(TableKeys::Level_Data, i), "Rewards"), j),
               "the rewards of level " + std::to_string(level)});
    for (const auto& id : ListOf(levels[i], "TaskRequire")) {
      auto found = id.is_string() ? taskIndex.find(id.get<std::string>()) : taskIndex.end();
      // An id that is not a string or has no task row adds no candidate and is not reported here.
      if (found == taskIndex.end()) continue;
      const Json& taskRewards = ListOf(tasks[found->second], "Rewards");
      for (size_t j = 0; j < taskRewards.size(); ++j)
        if (GoesToQueue(TextOf(taskRewards[j], "Key")))
          offer({level, TableKeys::task_data, At(Dot(At(TableKeys::task_data, found->second), "Rewards"), j),
                 "the rewards of order " + id.get<std::string>()});
    }
  }
  return first;
}

void CheckTaskTutorial(ContentCheckContext& ctx, const Json& tasks,
                       const TutorialConditions::TaskTutorial& t) {
  const std::string task(t.task);
  for (size_t i = 0; i < tasks.size(); ++i) {
    if (TextOf(tasks[i], "TaskID") != task) continue;
    const int type = IntOf(tasks[i], "TaskType");
    // For other task types the existence of the row is enough.
    if (type != 4 && type != 5) return;
    // A level task is ready while current only when it asks for no later level than its own.
    const auto parts = ParseItemId(task);
    // A requirement with key "2" carries a level, compared with the second part of the task id. If
    // that part is 3, a value of 4 is reported and 3 passes. A value that does not parse counts as
    // 0.
    for (const auto& need : ListOf(tasks[i], "UnlockRequirements"))
      if (TextOf(need, "Key") == "2" && parts && ParseInt(TextOf(need, "Value")).value_or(0) > (*parts)[1])
        ctx.Report(TableKeys::task_data, Dot(At(TableKeys::task_data, i), "UnlockRequirements"),
                   "level task \"" + task + "\" waits for a level after its own, so tutorial \"" +
                       std::string(t.tutorial) + "\" never starts");
    // The first row with this id decides, so the report below is reached only when no row matches.
    return;
  }
  ctx.Report(
      TableKeys::task_data, TableKeys::task_data,
      "tutorial \"" + std::string(t.tutorial) + "\" waits for task \"" + task + "\", which has no row");
}

}  // namespace

void CheckTutorialConditions(ContentCheckContext& ctx) {
  const Json* tasks = ctx.Table(TableKeys::task_data, true);
  const Json* levels = ctx.Table(TableKeys::Level_Data, true);
  if (tasks) {
    CheckTaskTutorial(ctx, *tasks, TutorialConditions::kFirstTaskTutorial);
    for (const auto& t : TutorialConditions::kClaimTutorials) CheckTaskTutorial(ctx, *tasks, t);
    CheckTaskTutorial(ctx, *tasks, TutorialConditions::kListTutorial);
  }
  if (!tasks || !levels) return;
  const auto fill = FirstQueueFill(*levels, *tasks);
  // The fill must land exactly on this level; both an earlier and a later one are reported.
  const int want = TutorialConditions::kOrderInfoLevel;
  if (!fill) {
    ctx.Report(
        TableKeys::Level_Data, TableKeys::Level_Data,
        "nothing ever goes to the incoming queue, so its tutorial and \"TutShowOrderInfo\" never start");
  } else if (fill->level > want) {
    // Points at the level before the wanted one, whose rewards would arrive in time. If the wanted
    // level were 5, that is level 4 at index 3, which assumes rows start at level 1 without gaps.
    ctx.Report(TableKeys::Level_Data, Dot(At(TableKeys::Level_Data, want - 2), "Rewards"),
               "no reward of level " + std::to_string(want - 1) +
                   " waits in the incoming queue; it first fills at level " + std::to_string(fill->level) +
                   " (" + fill->what +
                   "), so its tutorial runs there and \"TutShowOrderInfo\", which follows it at level " +
                   std::to_string(want) + ", never starts");
  } else if (fill->level < want) {
    // Here the path is the reward that arrives too early, which may sit in either table.
    ctx.Report(fill->table, fill->path,
               "the incoming queue fills at level " + std::to_string(fill->level) + " (" + fill->what +
                   "), so its tutorial runs there and \"TutShowOrderInfo\", which follows it at level " +
                   std::to_string(want) + ", never starts");
  }
}

}  // namespace mk::content
