#pragma once

// What the data store's load and save share when they read the built-in tables
// and report a save file that does not decode. Only the data store's own files
// include it.

#include <exception>
#include <string_view>
#include <vector>

#include "core/config/FirebaseServiceController.h"
#include "platform/JsonRecord.h"
#include "platform/Log.h"

namespace mk::store_reading {

inline FirebaseServiceController& Config() { return *FirebaseServiceController::Instance(); }

// A table whose built-in text does not fit its record keeps the old value;
// the content checker reports such a text before it ships.
template <class T, TableReader Reader>
void ReadInto(T& target, const TableKey<T, Reader>& key) {
  try {
    target = Config().Read(key);
  } catch (const engine::JsonError& e) {
    engine::Log::Error("table {} cannot be read: {}", key.name, e.what());
  }
}

// The rows of the table `key` added after those `target` holds.
template <class T, TableReader Reader>
void AppendRows(std::vector<T>& target, const TableKey<std::vector<T>, Reader>& key) {
  std::vector<T> rows;
  ReadInto(rows, key);
  target.insert(target.end(), rows.begin(), rows.end());
}

// The kind of failure of a save file, never its text: the parser's message
// quotes the text at the failure.
inline std::string_view FailureClass(const std::exception& e) {
  if (const auto* json = dynamic_cast<const engine::JsonError*>(&e)) return json->Class();
  return "unreadable file";
}

}  // namespace mk::store_reading
