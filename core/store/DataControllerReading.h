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
template <class T, class Read>
void ReadInto(T& target, std::string_view key, Read read) {
  try {
    target = read(key);
  } catch (const engine::JsonError& e) {
    engine::Log::Error("table {} cannot be read: {}", key, e.what());
  }
}

template <class T>
void Mapped(T& target, std::string_view key) {
  ReadInto(target, key, [](std::string_view k) { return Config().ReadMapped<T>(k); });
}

// The rows of the table `key` added after those `target` holds.
template <class T>
void AppendMapped(std::vector<T>& target, std::string_view key) {
  std::vector<T> rows;
  Mapped(rows, key);
  target.insert(target.end(), rows.begin(), rows.end());
}

template <class T>
void Record(T& target, std::string_view key) {
  ReadInto(target, key, [](std::string_view k) { return Config().ReadRecord<T>(k); });
}

// The kind of failure of a save file, never its text: the parser's message
// quotes the text at the failure.
inline std::string_view FailureClass(const std::exception& e) {
  if (const auto* json = dynamic_cast<const engine::JsonError*>(&e)) return json->Class();
  return "unreadable file";
}

}  // namespace mk::store_reading
