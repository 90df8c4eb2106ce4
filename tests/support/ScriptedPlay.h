#pragma once

// Small helpers shared by the play tests that edit a saved game and read the
// script driver's JSON lines.

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/data/GameData.h"
#include "core/data/TableRecords.h"
#include "platform/AtomicFile.h"
#include "platform/JsonRecord.h"

namespace mk::testing {

// The driver's lines that carry `field`.
inline std::vector<nlohmann::json> With(const std::vector<nlohmann::json>& lines, const std::string& field) {
  std::vector<nlohmann::json> out;
  for (const auto& line : lines) {
    if (line.contains(field)) out.push_back(line);
  }
  return out;
}

// How often `id` stands in a list of ids (tutorials, done tasks).
inline int Count(const nlohmann::json& list, const std::string& id) {
  return static_cast<int>(std::count(list.begin(), list.end(), id));
}

// The built-in task table by id.
inline std::map<std::string, GameTask> BuiltInTasks() {
  std::map<std::string, GameTask> tasks;
  for (const auto& row : nlohmann::json::parse(
           engine::ReadFile(std::filesystem::path(MK_SOURCE_DATA_DIR) / "task_data.json").value())) {
    const auto task = engine::JsonRecord::FromJson<GameTask>(row.dump());
    tasks[task.TaskID] = task;
  }
  return tasks;
}

// Puts the items a task asks for on the board's free cells, lowest index first.
inline void PlaceTaskItems(GameData& data, const GameTask& task, const std::string& instancePrefix) {
  std::set<int> used;
  for (const auto& item : data.IIDOnBoard) used.insert(item.Point.ToArrayIndex());
  int n = 0;
  for (const auto& line : task.CompleteCondition) {
    for (int k = 0; k < std::stoi(line.Value); ++k) {
      int cell = 0;
      while (used.contains(cell)) ++cell;
      used.insert(cell);
      IngameItemData item;
      item.ID = line.Key;
      item.Point = Point(cell);
      item.InstanceID = instancePrefix + std::to_string(n++);
      data.IIDOnBoard.push_back(item);
    }
  }
}

}  // namespace mk::testing
