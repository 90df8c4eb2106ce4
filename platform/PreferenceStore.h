#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

// The key-value preference store: 32-bit integers, 32-bit floats and texts by
// key, kept in an SQLite database in the data folder.
//
// Sets and deletes change memory at once; Save() writes every change since the
// last save in one durable transaction, so a value whose Save() returned true
// survives a kill or a power cut, and a kill during Save() leaves either all of
// that save's changes or none. The destructor saves too.
//
// A key holds one type: setting it with another type replaces the value. A
// getter asked for a key that is missing or holds another type returns the
// default. A damaged database (not a database, failed integrity check, a
// table of another shape) is moved aside (logged) and the store starts empty.
// When the database cannot be opened for another reason (the folder cannot be
// read or written, the file is locked) the file is left alone and the store
// keeps working in memory: Save() returns false and OpenError() says why.
//
// Calls are serialised by a lock, so a worker thread may read it too.
class PreferenceStore {
 public:
  static constexpr std::string_view kFileName = "prefs.sqlite3";

  enum class ValueType { Int, Float, String };
  using Value = std::variant<std::int32_t, float, std::string>;

  struct Entry {
    std::string key;
    Value value;

    ValueType Type() const { return static_cast<ValueType>(value.index()); }
    // The value as text: integers in decimal, floats in their shortest exact
    // form, texts unchanged.
    std::string ValueText() const;
  };

  explicit PreferenceStore(std::filesystem::path file);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  void SetInt(std::string_view key, std::int32_t value);
  float GetFloat(std::string_view key, float defaultValue = 0.f) const;
  void SetFloat(std::string_view key, float value);
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes pending changes. True when they are on disk (or there were none);
  // false keeps them pending for the next call.
  bool Save();

  // Every key with its type and value, ordered by key.
  std::vector<Entry> Entries() const;

  const std::filesystem::path& File() const { return file_; }
  // False when the store runs in memory only because no database could be opened.
  bool IsPersistent() const { return db_ != nullptr; }
  // Why the database could not be opened (empty when it opened at once).
  const std::string& OpenError() const { return openError_; }
  // Where this open moved a damaged database before starting empty.
  const std::optional<std::filesystem::path>& MovedAside() const { return movedAside_; }

  static std::string_view TypeName(ValueType type);

  // The application's store. Current() throws std::logic_error (after logging)
  // when none is installed. SetCurrent does not take ownership; nullptr uninstalls.
  static PreferenceStore& Current();
  static void SetCurrent(PreferenceStore* store);

 private:
  void Open();
  void Set(std::string_view key, Value value);
  bool WritePending();

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  mutable std::mutex mutex_;
  std::map<std::string, Value, std::less<>> values_;
  // Changes since the last save: a value to write, or nullopt to delete.
  std::map<std::string, std::optional<Value>, std::less<>> pending_;
  bool pendingDeleteAll_ = false;
  std::string openError_;
  std::optional<std::filesystem::path> movedAside_;
};

}  // namespace engine
