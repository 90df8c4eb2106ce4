/*
 * Treats the record's vector of pairs as a small map: keys are found by a linear scan and new
 * entries go to the end, so insertion order is kept.
 */
#include "sdk/analytics/MessageDecorator.h"

#include <stdexcept>

namespace vantor {
namespace {

bool IsNull(const LogValue& value) { return std::holds_alternative<std::nullptr_t>(value); }

}  // namespace

// The pointer aims into the vector, so a later insertion may leave it dangling.
const LogValue* MessageDecorator::Find(const LogDictionary& map, const std::string& key) {
  for (const auto& [k, v] : map) {
    if (k == key) return &v;
  }
  return nullptr;
}

bool MessageDecorator::Contains(const LogDictionary& map, const std::string& key) {
  return Find(map, key) != nullptr;
}

LogDictionary& MessageDecorator::Put(LogDictionary& map, const std::string& key, LogValue value) {
  if (Contains(map, key))
    throw std::invalid_argument("An item with the same key has already been added: " + key);
  map.emplace_back(key, std::move(value));
  return map;
}

LogDictionary& MessageDecorator::PutIfNotNull(LogDictionary& map, const std::string& key, LogValue value) {
  // Null is tested first, so a null value for a key already present is ignored and does not throw.
  if (IsNull(value)) return map;
  return Put(map, key, std::move(value));
}

LogDictionary& MessageDecorator::PutIfAbsent(LogDictionary& map, const std::string& key, LogValue value) {
  // Presence counts, not content: an entry holding null still blocks the new value.
  if (!Contains(map, key)) map.emplace_back(key, std::move(value));
  return map;
}

LogDictionary& MessageDecorator::PutIfAbsentAndNotNull(LogDictionary& map, const std::string& key,
                                                       LogValue value) {
  if (IsNull(value)) return map;
  return PutIfAbsent(map, key, std::move(value));
}

LogDictionary& MessageDecorator::Set(LogDictionary& map, const std::string& key, LogValue value) {
  for (auto& [k, v] : map) {
    if (k == key) {
      v = std::move(value);
      return map;
    }
  }
  map.emplace_back(key, std::move(value));
  return map;
}

}  // namespace vantor
