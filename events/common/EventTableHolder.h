#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/tables/TableKey.h"

namespace mk {

// One live-event table as its configuration holder keeps it: the JSON of the
// table's key, read through the configuration service by the key's rule in the
// table registry (some event tables are never read remotely). A remote text that does
// not parse falls back to the built-in text of the same key; a built-in text
// that does not parse leaves the table empty (the content checker reports it).
// A holder with limits also falls back when the remote text breaks them.
class EventTableHolder {
 public:
  // The reason a parsed table breaks the holder's limits, or empty.
  using Limits = std::function<std::string(const nlohmann::json&)>;

  explicit EventTableHolder(const TextTableKey& key, Limits limits = {})
      : key_(key.name), limits_(std::move(limits)) {}

  void Load();
  // Takes `text` as the table, or `builtIn` when `text` breaks the limits.
  void LoadFrom(const std::string& text, const std::string& builtIn);
  bool IsLoaded() const { return loaded_; }
  const std::string& Key() const { return key_; }
  const nlohmann::json& Table() const { return table_; }

  int Int(std::string_view field, int fallback = 0) const;
  double Number(std::string_view field, double fallback = 0) const;
  bool Flag(std::string_view field) const;
  // The list under `field` of an object table, or the table itself when it is a list.
  const nlohmann::json& List(std::string_view field) const;

 private:
  std::string key_;
  Limits limits_;
  nlohmann::json table_;
  bool loaded_ = false;
};

}  // namespace mk
