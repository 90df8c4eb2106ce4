/*
 * Checks that the ids named in the item table and in the two order tables belong to rows of the
 * item table, and that the drop lists of an item agree with each other. Texts come in through a
 * reader function and lines go out through a log that also counts problems, so the same checks
 * serve a data folder and the running game. The items must be read first, because the order checks
 * look their ids up in those rows; without them the order tables are not checked. A bad row is
 * logged and the run goes on, while a missing order table ends the order check.
 */
#include "core/devtools/TableChecks.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/config/FirebaseServiceController.h"
#include "core/devtools/CheatAccess.h"
#include "core/tables/TableKeys.h"
#include "core/tables/TableRegistry.h"
#include "platform/ContentFolder.h"
#include "platform/JsonMapping.h"
#include "platform/Log.h"

namespace mk {
namespace {

using Json = nlohmann::json;

bool HasEntry(const std::vector<KeyValue>& list, const std::string& key) {
  return std::any_of(list.begin(), list.end(), [&](const KeyValue& kv) { return kv.Key == key; });
}

// The entries of a list field, or nullopt when the field is absent or null.
std::optional<std::vector<std::string>> ListKeys(const Json& record, const char* field) {
  if (!record.is_object() || !record.contains(field) || record[field].is_null()) return std::nullopt;
  std::vector<std::string> keys;
  // A value that is present but not a list comes back as an empty list, not as nullopt, so callers
  // do not log it as NULL.
  if (!record[field].is_array()) return keys;
  for (const Json& entry : record[field]) {
    // An entry without a text "Key" becomes an empty string instead of being dropped, so the
    // caller still looks it up and logs it unless some row has an empty ID.
    keys.push_back(entry.is_object() && entry.contains("Key") && entry["Key"].is_string()
                       ? entry["Key"].get<std::string>()
                       : std::string());
  }
  return keys;
}

// On nullopt the reason is already logged, so callers just stop.
std::optional<Json> ParseArray(const BuiltInTextReader& read, std::string_view key, TableCheckLog& log) {
  const auto text = read(key);
  if (!text) {
    log.Problem(fmt::format("built-in table {} is missing", key));
    return std::nullopt;
  }
  Json root = engine::ParseUntrustedJson<Json>(*text);
  if (!root.is_array()) {
    log.Problem(fmt::format("built-in table {} is not a JSON list", key));
    return std::nullopt;
  }
  return root;
}

}  // namespace

void TableCheckLog::Problem(const std::string& text) {
  // Counts even when no writer is set; calling an empty std::function would throw.
  ++problems;
  if (write) write(text, true);
}

void TableCheckLog::Note(const std::string& text) {
  if (write) write(text, false);
}

// --- item table ---------------------------------------------------------------------

ItemTableCheck::ItemTableCheck(std::vector<ItemDataBase> rows, TableCheckLog& log)
    : rows_(std::move(rows)), log_(log) {}

bool ItemTableCheck::CheckValidDataBase(const std::string& ItemID, const std::string& noteCheck) {
  const bool found =
      std::any_of(rows_.begin(), rows_.end(), [&](const ItemDataBase& r) { return r.ID == ItemID; });
  if (!found) log_.Problem(noteCheck + "Invalid ItemID " + ItemID);
  return found;
}

void ItemTableCheck::CheckRows() {
  // The rows are both what is checked and what ids are looked up in. A row may name one that comes
  // later, so the full list has to be there before the first check.
  for (const ItemDataBase& row : rows_) CheckRow(row);
}

void ItemTableCheck::CheckRow(const ItemDataBase& row) {
  // An empty MergeID and "0" both pass as naming no row.
  if (!row.MergeID.empty() && row.MergeID != "0") CheckValidDataBase(row.MergeID, "MergeID ");

  if (!row.DropItem.empty()) {
    for (const KeyValue& drop : row.DropItem) CheckValidDataBase(drop.Key, "DropItem ");
    long long total = 0;
    bool readable = true;
    for (const KeyValue& drop : row.DropItem) {
      if (row.DropItemPoint.empty()) {
        log_.Problem("Invalid NO DropItemPoint ItemID " + row.ID);
      } else if (!HasEntry(row.DropItemPoint, drop.Key)) {
        log_.Problem(fmt::format("Invalid {0} DropItemPoint NOT CONTAIN ItemID {1}", row.ID, drop.Key));
      }
      try {
        total += drop.GetValueToInt();
      } catch (const std::exception&) {
        // The flag is needed because the other values may still add up to 100: with 100 and an
        // unreadable one the total looks right. Catching here also lets the remaining drops have
        // their DropItemPoint test.
        readable = false;
      }
    }
    // The values of DropItem must add up to exactly 100: 60 and 40 pass, 60 and 30 are logged once
    // for the row.
    if (!readable || total != 100) log_.Problem(fmt::format("Invalid {0} DropItemPoint Total", row.ID));
  }

  // Runs even when DropItem is empty. A point key that DropItem lacks is accepted as long as it is
  // an item.
  for (const KeyValue& point : row.DropItemPoint) CheckValidDataBase(point.Key, "DropItemPoint ");

  // The same pairing as for DropItem, but the values are not added up.
  for (const KeyValue& drop : row.SubTypeDrop) {
    CheckValidDataBase(drop.Key, "SubTypeDrop ");
    if (row.SubTypeDropPoint.empty()) {
      log_.Problem("Invalid NO DropItemPoint ItemID " + row.ID);
    } else if (!HasEntry(row.SubTypeDropPoint, drop.Key)) {
      log_.Problem(fmt::format("Invalid {0} SubTypeDropPoint NOT CONTAIN ItemID {1}", row.ID, drop.Key));
    }
  }

  for (const KeyValue& point : row.SubTypeDropPoint) CheckValidDataBase(point.Key, "SubTypeDropPoint ");

  // "999_999_999" is accepted without a row of that ID, as is an empty text.
  if (!row.DropItemLastID.empty() && row.DropItemLastID != "999_999_999") {
    CheckValidDataBase(row.DropItemLastID, "DropItemLastID ");
  }
}

// --- order tables -------------------------------------------------------------------

bool TaskTableCheck::CheckData(const BuiltInTextReader& read) {
  const auto tasks = ParseArray(read, TableKeys::task_data, log_);
  if (!tasks) return false;
  for (const Json& task : *tasks) {
    const std::string id = task.is_object() ? task.value("TaskID", std::string()) : std::string();
    try {
      // Each row is mapped by itself, so one that fails costs only its own place in the list. The
      // id checks below read the raw JSON and therefore run for that row too.
      ListGameTasks.push_back(engine::JsonMapping::Deserialize<GameTask>(task.dump()));
    } catch (const engine::JsonError& e) {
      log_.Problem(fmt::format("task_data row {} cannot be read: {}", id, e.what()));
    }
    // An empty list passes without a line; only an absent or null one is logged as NULL.
    if (auto conditions = ListKeys(task, "CompleteCondition")) {
      for (const auto& key : *conditions)
        items_.CheckValidDataBase(key, "CheckValidTask CompleteCondition ItemID");
    } else {
      log_.Problem("Error CompleteCondition NULL " + id);
    }
    if (auto rewards = ListKeys(task, "Rewards")) {
      for (const auto& key : *rewards) items_.CheckValidDataBase(key, "CheckValidTask Reward ItemID");
    } else {
      log_.Problem("Error Reward NULL " + id);
    }
  }
  // Written whatever was found above; the problem count holds the result.
  log_.Note("Pass CheckValidTask ");

  const auto daily = ParseArray(read, TableKeys::DailyTask, log_);
  if (!daily) return false;
  for (const Json& order : *daily) {
    // The conditional yields a temporary, which the reference keeps alive for the loop body. An
    // order without "GameTask" gives null here, so both lists below are logged as NULL.
    const Json& task = order.is_object() && order.contains("GameTask") ? order["GameTask"] : Json();
    const std::string id = task.is_object() ? task.value("TaskID", std::string()) : std::string();
    try {
      ListDailyGameTask.push_back(engine::JsonMapping::Deserialize<DailyGameTask>(order.dump()));
    } catch (const engine::JsonError& e) {
      log_.Problem(fmt::format("DailyTask row {} cannot be read: {}", id, e.what()));
    }
    if (auto conditions = ListKeys(task, "CompleteCondition")) {
      for (const auto& key : *conditions) {
        items_.CheckValidDataBase(key, "CheckValidTask DailyTask CompleteCondition ItemID");
      }
    } else {
      log_.Problem("Error DailyTask CompleteCondition NULL " + id);
    }
    if (auto rewards = ListKeys(task, "Rewards")) {
      for (const auto& key : *rewards) {
        // "Coin" is let through without an item row in daily rewards only; a reward in task_data
        // has no such exception.
        if (key != "Coin") items_.CheckValidDataBase(key, "CheckValidTask DailyTask Reward ItemID");
      }
    } else {
      log_.Problem("Error DailyTask Reward NULL " + id);
    }
  }
  log_.Note("Pass CheckValidTask DailyTask");
  // True means that both tables could be parsed as lists, not that their rows had no problems.
  return true;
}

// --- runs ---------------------------------------------------------------------------

namespace {

// The table is mapped in one go, so a single unreadable row fails all of it, unlike the order
// tables, which are mapped row by row.
std::optional<std::vector<ItemDataBase>> ReadItems(const BuiltInTextReader& read, TableCheckLog& log) {
  const auto text = read(TableKeys::Item_Data);
  if (!text) {
    log.Problem("built-in table Item_Data is missing");
    return std::nullopt;
  }
  try {
    return engine::JsonMapping::Deserialize<std::vector<ItemDataBase>>(*text);
  } catch (const engine::JsonError& e) {
    log.Problem(fmt::format("built-in table Item_Data cannot be read: {}", e.what()));
    return std::nullopt;
  }
}

}  // namespace

int RunTableChecks(const BuiltInTextReader& read, TableCheckLog& log) {
  // The log may already hold problems from earlier use: if it goes from 5 to 8, this run returns
  // 3.
  const int before = log.problems;
  auto rows = ReadItems(read, log);
  if (rows) {
    ItemTableCheck items(std::move(*rows), log);
    items.CheckRows();
    log.Note("Passs Check ItemDataBase");
    TaskTableCheck tasks(items, log);
    // The result can be ignored, since each way to return false has already added a problem to the
    // log.
    tasks.CheckData(read);
  }
  return log.problems - before;
}

int RunTableChecks(const std::filesystem::path& dataDir, std::ostream& out) {
  TableCheckLog log;
  // The problem flag is dropped, so problem lines and notes look alike in the output; the total
  // printed at the end tells them apart.
  log.write = [&out](const std::string& text, bool) { out << text << '\n'; };
  const BuiltInTextReader read = [&dataDir](std::string_view key) -> std::optional<std::string> {
    std::ifstream file(dataDir / TableFileName(key), std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  };
  const int problems = RunTableChecks(read, log);
  out << fmt::format("developer table checks: {} problem(s)\n", problems);
  return problems;
}

TableCheckLog EngineTableCheckLog() {
  TableCheckLog log;
  log.write = [](const std::string& text, bool problem) {
    engine::Log::Write(problem ? engine::LogLevel::Error : engine::LogLevel::Info, text);
  };
  return log;
}

BuiltInTextReader GameBuiltInTexts() {
  return [](std::string_view key) -> std::optional<std::string> {
    // The service is looked up at each read, not when the reader is made. Once it exists its
    // answer is final: an empty text counts as missing, and the content file is not tried.
    if (auto* firebase = FirebaseServiceController::Existing()) {
      std::string text = firebase->GetBuiltInText(key);
      if (text.empty()) return std::nullopt;
      return text;
    }
    std::ifstream file(engine::ContentFolder::File(TableFileName(key)), std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  };
}

// --- scene components ---------------------------------------------------------------

void CheckValidItemdatabase::Start() {
  // Set before the permission test, so Instance() finds this component even where the checks are
  // refused.
  _instance = this;
  if (!CheatAccess::Permit("CheckValidItemdatabase")) return;
  log_ = EngineTableCheckLog();
  const BuiltInTextReader read = GameBuiltInTexts();
  auto rows = ReadItems(read, log_);
  if (!rows) return;
  // Has to be a copy made before the move below, because CheckValidTask builds its own check from
  // this public list.
  ItemDataBases = *rows;
  check_.emplace(std::move(*rows), log_);
  check_->CheckRows();
  log_.Note("Passs Check ItemDataBase");
  if (auto* tasks = CheckValidTask::Instance()) tasks->CheckData();
}

bool CheckValidItemdatabase::CheckValidDataBase(const std::string& ItemID, const std::string& noteCheck) {
  // Without a check from Start, one is made from what ItemDataBases holds at this first call. It
  // keeps its own rows, so later changes to the list do not reach it.
  if (!check_) check_.emplace(ItemDataBases, log_);
  return check_->CheckValidDataBase(ItemID, noteCheck);
}

void CheckValidTask::CheckData() {
  // Asked again because this method is public and can be called without going through the item
  // checker's Start.
  if (!CheatAccess::Permit("CheckValidTask.CheckData")) return;
  auto* items = CheckValidItemdatabase::Instance();
  if (!items) return;
  // A separate check over the same rows, so that bad ids found in the orders count in this
  // component's log, not in the item checker's.
  ItemTableCheck check(items->ItemDataBases, log_);
  TaskTableCheck tasks(check, log_);
  // Handing the list over and taking it back means new rows are added to those already there. The
  // daily list is not handed over, so each run replaces it.
  tasks.ListGameTasks = std::move(ListGameTasks);
  tasks.CheckData(GameBuiltInTexts());
  ListGameTasks = std::move(tasks.ListGameTasks);
  ListDailyGameTask = std::move(tasks.ListDailyGameTask);
}

}  // namespace mk
