#pragma once

#include <string>

#include "platform/JsonRecord.h"

namespace mk {

// The universal pair of rewards, requirements, unlocked levels and progress
// entries: two texts, read as numbers where the caller needs them. A text
// that is not a number throws (see NumberText).
struct KeyValue {
  std::string Key;
  std::string Value;

  KeyValue() = default;
  KeyValue(std::string strKey, std::string strValue) : Key(std::move(strKey)), Value(std::move(strValue)) {}

  int GetKeyToInt() const;
  float GetKeyToFloat() const;
  int GetValueToInt() const;
  // The value as a number, or `fallback` where it is not one.
  int GetValueToIntOr(int fallback) const;
  float GetValueToFloat() const;
  double GetValueToDouble() const;

  bool operator==(const KeyValue&) const = default;

  ENGINE_JSON_FIELDS(Key, Value)
};

// A row of "Info_Max_Level": one item chain with its ids per level and the
// producers that make it.
struct KeyValueMaxLevel {
  std::string Key;     // the chain's item type id
  std::string Value;   // the chain's item ids, one per level, comma separated
  std::string Source;  // ids of the producers of the chain, comma separated
  int LevelThreshold = 0;

  KeyValueMaxLevel() = default;
  KeyValueMaxLevel(std::string strKey, std::string strValue)
      : Key(std::move(strKey)), Value(std::move(strValue)) {}

  int GetKeyToInt() const;
  float GetKeyToFloat() const;
  int GetValueToInt() const;
  float GetValueToFloat() const;

  ENGINE_JSON_FIELDS(Key, Value, Source, LevelThreshold)
};

}  // namespace mk
