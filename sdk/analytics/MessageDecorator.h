#pragma once

#include <string>

#include "sdk/analytics/LogValue.h"

namespace vantor {

// Map operations on a record's dictionary; each returns the map so calls chain.
class MessageDecorator {
 public:
  // Fails with std::invalid_argument when the key is already there.
  static LogDictionary& Put(LogDictionary& map, const std::string& key, LogValue value);
  static LogDictionary& PutIfNotNull(LogDictionary& map, const std::string& key, LogValue value);
  static LogDictionary& PutIfAbsent(LogDictionary& map, const std::string& key, LogValue value);
  static LogDictionary& PutIfAbsentAndNotNull(LogDictionary& map, const std::string& key, LogValue value);
  // Sets the entry, replacing an earlier value in its place.
  static LogDictionary& Set(LogDictionary& map, const std::string& key, LogValue value);

  static bool Contains(const LogDictionary& map, const std::string& key);
  static const LogValue* Find(const LogDictionary& map, const std::string& key);

  static std::string AsSortKey(const std::string& name) { return name + "$"; }
  static std::string AsDistKey(const std::string& name) { return name + "$$"; }
};

}  // namespace vantor
