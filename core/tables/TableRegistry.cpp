/*
 * Collects the table lists of the folders into one registry and answers lookups by key with a
 * linear search. Register gathers entries and notes duplicate keys without failing, Problems adds
 * the folders that registered nothing, and RequireSound turns the result into one exception.
 * NoteRead counts reads on the entries, which Unread later examines.
 */
#include "core/tables/TableRegistry.h"

#include <algorithm>
#include <stdexcept>

namespace mk {

std::string TableFileName(std::string_view key) { return std::string(key) + ".json"; }

TableRegistry& TableRegistry::Game() {
  static TableRegistry registry;
  return registry;
}

void TableRegistry::Register(std::string_view folder, std::span<const TableEntry> entries) {
  if (entries.empty()) return;
  // A list is recognised by the address of its first entry, not by its contents, so an equal copy
  // elsewhere would be reported as duplicates.
  if (std::find(lists_.begin(), lists_.end(), entries.data()) != lists_.end()) return;
  lists_.push_back(entries.data());
  for (const TableEntry& entry : entries) {
    // The first registration of a key wins; the later entry is only recorded as a problem.
    if (const Registered* existing = Find(entry.key)) {
      duplicates_.push_back("table " + std::string(entry.key) + " is registered by " + existing->folder +
                            " and again by " + std::string(folder));
      continue;
    }
    entries_.push_back({entry, std::string(folder)});
  }
}

// The pointer leads into a vector, so a later Register that adds entries can invalidate it.
const TableRegistry::Registered* TableRegistry::Find(std::string_view key) const {
  for (const auto& registered : entries_) {
    if (registered.entry.key == key) return &registered;
  }
  return nullptr;
}

const TableRegistry::Registered& TableRegistry::NoteRead(std::string_view key) {
  for (auto& registered : entries_) {
    if (registered.entry.key != key) continue;
    ++registered.reads;
    return registered;
  }
  throw std::logic_error("table " + std::string(key) +
                         " is not registered: add it to TableKeys.h and its folder's table list");
}

std::vector<std::string> TableRegistry::Unread() const {
  std::vector<std::string> keys;
  for (const auto& registered : entries_) {
    if (registered.reads == 0) keys.emplace_back(registered.entry.key);
  }
  return keys;
}

std::vector<std::string> TableRegistry::Problems() const {
  std::vector<std::string> problems = duplicates_;
  for (const char* folder : kTableFolders) {
    const bool listed = std::any_of(entries_.begin(), entries_.end(),
                                    [&](const Registered& r) { return r.folder == folder; });
    if (!listed) problems.push_back(std::string("the tables of ") + folder + " are not registered");
  }
  return problems;
}

void TableRegistry::RequireSound() const {
  const auto problems = Problems();
  if (problems.empty()) return;
  std::string text = "table registry:";
  for (const auto& problem : problems) text += " " + problem + ";";
  throw std::logic_error(text);
}

}  // namespace mk
