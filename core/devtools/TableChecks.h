#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/ItemDataBase.h"
#include "core/data/TableRecords.h"
#include "platform/Component.h"

namespace mk {

// Where the developer table checks send their lines: every broken reference
// is a problem line, the pass lines are notes.
struct TableCheckLog {
  std::function<void(const std::string& text, bool problem)> write;
  int problems = 0;

  void Problem(const std::string& text);
  void Note(const std::string& text);
};

// Reads a built-in table text by key; nullopt when there is none.
using BuiltInTextReader = std::function<std::optional<std::string>(std::string_view key)>;

// The item table check: every id that a row names must be a row of "Item_Data".
class ItemTableCheck {
 public:
  ItemTableCheck(std::vector<ItemDataBase> rows, TableCheckLog& log);

  // True when the item table has a row with that id; otherwise logs
  // noteCheck + "Invalid ItemID " + ItemID and returns false.
  bool CheckValidDataBase(const std::string& ItemID, const std::string& noteCheck);
  void CheckRows();
  const std::vector<ItemDataBase>& Rows() const { return rows_; }

 private:
  void CheckRow(const ItemDataBase& row);

  std::vector<ItemDataBase> rows_;
  TableCheckLog& log_;
};

// The order table check over "task_data" and "DailyTask".
class TaskTableCheck {
 public:
  TaskTableCheck(ItemTableCheck& items, TableCheckLog& log) : items_(items), log_(log) {}
  // False when a table text is missing or cannot be read (that is logged).
  bool CheckData(const BuiltInTextReader& read);

  std::vector<GameTask> ListGameTasks;
  std::vector<DailyGameTask> ListDailyGameTask;

 private:
  ItemTableCheck& items_;
  TableCheckLog& log_;
};

// Runs both checks over the built-in texts; returns the number of problems.
int RunTableChecks(const BuiltInTextReader& read, TableCheckLog& log);
// The same over the "<key>.json" files of dataDir, each line printed to `out`
// (for --check-tables). Returns the number of problems.
int RunTableChecks(const std::filesystem::path& dataDir, std::ostream& out);

// Engine log lines for the checker components.
TableCheckLog EngineTableCheckLog();
// The built-in texts as the game reads them (not the remote values).
BuiltInTextReader GameBuiltInTexts();

// The item table checker placed in a scene by the developers: at its start, on
// a test device only, it checks the built-in item table and then the order
// tables, logging each line.
class CheckValidItemdatabase final : public engine::Component {
 public:
  static CheckValidItemdatabase* Instance() { return _instance.Get(); }
  bool CheckValidDataBase(const std::string& ItemID, const std::string& noteCheck);

  std::vector<ItemDataBase> ItemDataBases;
  int Problems() const { return log_.problems; }

 protected:
  void Start() override;

 private:
  static inline engine::Ref<CheckValidItemdatabase> _instance;
  TableCheckLog log_;
  std::optional<ItemTableCheck> check_;
};

// The order table checker; CheckValidItemdatabase runs it after the item table.
class CheckValidTask final : public engine::Component {
 public:
  static CheckValidTask* Instance() { return _instance.Get(); }
  void CheckData();

  std::vector<GameTask> ListGameTasks;
  std::vector<DailyGameTask> ListDailyGameTask;
  int Problems() const { return log_.problems; }

 protected:
  void Awake() override { _instance = this; }

 private:
  static inline engine::Ref<CheckValidTask> _instance;
  TableCheckLog log_ = EngineTableCheckLog();
};

}  // namespace mk
