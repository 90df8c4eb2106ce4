#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace mk {

// One broken rule in the built-in tables: the table key, the JSON path inside
// it (such as "Item_Data[12].DropItem[0].Value") and what is wrong.
struct ContentProblem {
  std::string table;
  std::string path;
  std::string message;
};

class TableRegistry;

// Runs the checks of every registered table (the item table's first) and the
// text checks over the JSON files of dataDir (one file per table key, named
// "<key>.json", plus "localization/<code>.json" for each offered language).
std::vector<ContentProblem> FindContentProblems(const std::filesystem::path& dataDir,
                                                const TableRegistry& registry);
// The same over the game's registry (TableRegistry::Game()).
std::vector<ContentProblem> FindContentProblems(const std::filesystem::path& dataDir);

// Prints each problem as "<table key> <json path>: <message>", one a line, and
// returns the number of problems (0 when the tables are sound).
int CheckContent(const std::filesystem::path& dataDir, std::ostream& out);

}  // namespace mk
