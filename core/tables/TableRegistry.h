#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mk {

namespace content {
class ContentCheckContext;
}

// How a table's text is chosen between its remote value and its built-in file.
enum class TableRule {
  TestMode,  // the remote value unless test mode is on or it is empty
  Remote,    // the remote value unless it is empty
  BuiltIn,   // never read remotely
  TestIds,   // the remote value when longer than 9 characters
};

// The content checks of a table (run by --check-tables).
using TableCheck = void (*)(content::ContentCheckContext&);

// One game table as its owning folder declares it.
struct TableEntry {
  const char* key;  // a TableKeys constant: the remote key and the built-in file "<key>.json"
  TableRule rule;
  // Null when another entry's check covers this table too (named in the folder's list).
  TableCheck check = nullptr;
};

// The built-in file of a table key.
std::string TableFileName(std::string_view key);

// Every table the game reads, one entry per key, registered at boot by the
// folder that owns it (RegisterGame, RegisterBoard ... each register their
// folder's list). The configuration reader reads each table through its entry
// here, and the content checker runs each entry's checks.
class TableRegistry {
 public:
  struct Registered {
    TableEntry entry;
    std::string folder;
    int reads = 0;  // how often the configuration reader read it (main thread only)
  };

  // The registry of the running game.
  static TableRegistry& Game();

  // Adds a folder's list. Registering the same list again changes nothing; a
  // key that is already registered is a problem that RequireSound reports.
  void Register(std::string_view folder, std::span<const TableEntry> entries);

  // The entry of `key`, or null when no folder registered it.
  const Registered* Find(std::string_view key) const;
  // Every entry in registration order.
  const std::vector<Registered>& Entries() const { return entries_; }

  // The entry of `key`, counted as read once more. A key no folder registered
  // is a fault in the code that reads it: throws std::logic_error naming the key.
  const Registered& NoteRead(std::string_view key);
  // The keys of the entries never read, in registration order.
  std::vector<std::string> Unread() const;

  // Keys registered twice, and folders that own tables but registered none.
  std::vector<std::string> Problems() const;
  // Throws std::logic_error naming every problem.
  void RequireSound() const;

 private:
  std::vector<Registered> entries_;
  std::vector<const TableEntry*> lists_;
  std::vector<std::string> duplicates_;
};

// The folders that own tables, each registering its list at boot.
inline constexpr const char* kTableFolders[] = {"core", "board", "progression", "monetization", "events"};

}  // namespace mk
