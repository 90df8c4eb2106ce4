/*
 * Keeps typed preferences in a map in memory and writes the changes to an SQLite table, one
 * transaction per save. The constructor runs Open(), which checks the database and loads its rows
 * into values_; getters then read that map without touching the disk. Set() and the delete calls
 * change values_ and record the same change in pending_ or pendingDeleteAll_ under mutex_, and
 * Save() replays that record through WritePending(). A null db_ means there is no database, and
 * the maps go on working without it.
 */
#include "platform/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <stdexcept>
#include <system_error>

#include "platform/Log.h"
#include "platform/WriteBehind.h"

namespace engine {
namespace {

// Not guarded by a lock and not cleared by the store's destructor, so whoever installed a store
// uninstalls it before destroying it.
PreferenceStore* gCurrent = nullptr;

constexpr int kBusyTimeoutMs = 5000;

// Why opening failed, and whether the file itself is to blame (and so is moved
// aside) or the surroundings are (a folder that cannot be read or written,
// locked, out of memory, disk error: the file is left alone, since the next
// start may well read it).
struct OpenFailure {
  std::string message;
  bool fileIsDamaged = false;
};

// The low byte is the primary result code and higher bits refine it: SQLITE_CORRUPT_VTAB is 267,
// and 267 & 0xff gives 11, SQLITE_CORRUPT. Codes outside the list, such as SQLITE_BUSY, leave the
// file where it is.
bool IsDamageCode(int code) {
  switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:  // for instance a table of another shape
    case SQLITE_MISMATCH:
      return true;
    default:
      return false;
  }
}

// Owns one prepared statement for a scope. Copying is barred, since two owners would finalize it
// twice; after a failed prepare the pointer is null, which sqlite3_finalize ignores.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { code_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Ok() const { return code_ == SQLITE_OK; }
  int Code() const { return code_; }
  sqlite3_stmt* Get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int code_;
};

// Call it before the connection is closed, as the message is read from db.
std::optional<OpenFailure> Failure(sqlite3* db, int code) {
  return OpenFailure{fmt::format("{} (code {})", sqlite3_errmsg(db), code), IsDamageCode(code)};
}

// Runs SQL that returns no rows we need.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a pragma that answers with one text row.
std::optional<std::string> PragmaText(sqlite3* db, const char* sql, int& code) {
  Statement stmt(db, sql);
  code = stmt.Code();
  if (!stmt.Ok()) return std::nullopt;
  code = sqlite3_step(stmt.Get());
  if (code != SQLITE_ROW) return std::nullopt;
  const unsigned char* text = sqlite3_column_text(stmt.Get(), 0);
  code = SQLITE_OK;
  // Copied here because the text belongs to the statement, which is finalized on return.
  return std::string(text ? reinterpret_cast<const char*>(text) : "");
}

// Matches the stored type name against the column's actual storage class; a pair that does not fit
// gives nullopt, and the caller skips the row.
std::optional<PreferenceStore::Value> RowValue(std::string_view type, sqlite3_stmt* stmt) {
  int columnType = sqlite3_column_type(stmt, 2);
  if (type == "int" && columnType == SQLITE_INTEGER) {
    sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
    // SQLite integers have 64 bits: 3000000000 would not survive the cast, so it counts as
    // malformed.
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
      return std::nullopt;
    }
    return PreferenceStore::Value{static_cast<std::int32_t>(v)};
  }
  if (type == "float") {
    // SQLite keeps NaN as NULL.
    if (columnType == SQLITE_NULL) return PreferenceStore::Value{std::numeric_limits<float>::quiet_NaN()};
    if (columnType == SQLITE_FLOAT || columnType == SQLITE_INTEGER) {
      return PreferenceStore::Value{static_cast<float>(sqlite3_column_double(stmt, 2))};
    }
    return std::nullopt;
  }
  if (type == "string" && columnType == SQLITE_TEXT) {
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
    // The byte count keeps zero bytes inside the text; it is asked for after sqlite3_column_text,
    // so it measures that same UTF-8 form.
    return PreferenceStore::Value{std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, 2)))};
  }
  return std::nullopt;
}

// Reads every row into `values`; SQLITE_DONE when all were read.
int LoadRows(sqlite3* db, const std::filesystem::path& file,
             std::map<std::string, PreferenceStore::Value, std::less<>>& values) {
  Statement select(db, "SELECT key, type, value FROM preferences");
  if (!select.Ok()) return select.Code();
  int code;
  while ((code = sqlite3_step(select.Get())) == SQLITE_ROW) {
    const unsigned char* keyText = sqlite3_column_text(select.Get(), 0);
    if (!keyText) continue;
    std::string key(reinterpret_cast<const char*>(keyText),
                    static_cast<size_t>(sqlite3_column_bytes(select.Get(), 0)));
    const unsigned char* typeText = sqlite3_column_text(select.Get(), 1);
    std::string_view type = typeText ? reinterpret_cast<const char*>(typeText) : "";
    std::optional<PreferenceStore::Value> value = RowValue(type, select.Get());
    if (!value) {
      Log::Warning("Preference store {}: ignoring key \"{}\" with a malformed value of type \"{}\"",
                   file.string(), key, type);
      continue;
    }
    values.emplace(std::move(key), std::move(*value));
  }
  return code;
}

// SQLite creates its files with 0644 less the umask, and its log files with the
// database's mode: the database is made first, private to the user.
void CreatePrivately(const std::filesystem::path& file) {
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;  // SQLite's own open reports why
  // The mode given to open applies just to a new file and is cut by the umask; this sets exactly
  // 0600 on an existing file too.
  fchmod(fd, 0600);
  // Closed before SQLite opens the file: closing a descriptor drops the POSIX locks the process
  // holds on it.
  close(fd);
}

// Opens (creating when missing) the database and reads every row into `values`.
std::optional<OpenFailure> OpenAndLoad(const std::filesystem::path& file, sqlite3*& db,
                                       std::map<std::string, PreferenceStore::Value, std::less<>>& values) {
  values.clear();
  // A folder in the file's place will never open; SQLite reports it like an
  // unavailable file.
  std::error_code ec;
  if (std::filesystem::is_directory(std::filesystem::symlink_status(file, ec))) {
    return OpenFailure{"a folder stands in its place", true};
  }
  CreatePrivately(file);
  int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) return Failure(db, code);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  // Checked before anything is written, so a damaged file is moved aside as it was.
  // The first statement reads the header: a file that is not a database fails here.
  std::optional<std::string> check = PragmaText(db, "PRAGMA quick_check", code);
  if (!check) return Failure(db, code);
  if (*check != "ok") return OpenFailure{"integrity check: " + *check, true};

  // A table of the same name with other columns passes here and fails in the SELECT of LoadRows()
  // with SQLITE_ERROR, which counts as damage. The value column has no declared type, so SQLite
  // keeps what WritePending() binds as integer, real or text, as RowValue() expects.
  code = Exec(db,
              "CREATE TABLE IF NOT EXISTS preferences ("
              "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID");
  if (code != SQLITE_OK) return Failure(db, code);

  if ((code = LoadRows(db, file, values)) != SQLITE_DONE) return Failure(db, code);

  std::optional<std::string> mode = PragmaText(db, "PRAGMA journal_mode=WAL", code);
  if (!mode) return Failure(db, code);
  if (*mode != "wal")
    Log::Warning("Preference store {} runs in journal mode {} instead of wal", file.string(), *mode);
  // Every commit is a Save(): FULL makes a returned Save() durable.
  if ((code = Exec(db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return Failure(db, code);
  return std::nullopt;
}

// The null pointer is what marks the store as memory-only to Save() and IsPersistent(). A db that
// is already null is accepted, as after a folder was found in the file's place.
void CloseDatabase(sqlite3*& db) {
  sqlite3_close_v2(db);
  db = nullptr;
}

// A free name beside the file for a damaged copy: "<name>.corrupt-1", "-2", ...
std::filesystem::path AsideName(const std::filesystem::path& file) {
  std::error_code ec;
  for (int i = 1;; ++i) {
    std::filesystem::path candidate = file;
    candidate += fmt::format(".corrupt-{}", i);
    if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) return candidate;
  }
}

// Moves the damaged database and its write-ahead log aside; a stale log must
// never be replayed into the fresh database.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& aside) {
  std::error_code ec;
  aside = AsideName(file);
  // The database goes first: if this fails, its log files are still beside it and nothing has
  // changed.
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    Log::Error("Preference store {} could not be moved aside: {}", file.string(), ec.message());
    return false;
  }
  for (const char* suffix : {"-wal", "-journal"}) {
    std::filesystem::path companion = file;
    companion += suffix;
    if (!std::filesystem::exists(std::filesystem::symlink_status(companion, ec))) continue;
    std::filesystem::path companionAside = aside;
    // SQLite finds a log by the database's name plus a suffix, so "x.corrupt-1-wal" still belongs
    // to "x.corrupt-1".
    companionAside += suffix;
    std::filesystem::rename(companion, companionAside, ec);
    if (ec) std::filesystem::remove(companion, ec);
  }
  std::filesystem::path shm = file;
  shm += "-shm";
  std::filesystem::remove(shm, ec);
  return true;
}

}  // namespace

std::string PreferenceStore::Entry::ValueText() const {
  switch (Type()) {
    case ValueType::Int:
      return fmt::format("{}", std::get<std::int32_t>(value));
    case ValueType::Float:
      return fmt::format("{}", std::get<float>(value));
    case ValueType::String:
      return std::get<std::string>(value);
  }
  return {};
}

// These names are what the type column holds and what RowValue() compares with; changing one makes
// rows already saved under it malformed.
std::string_view PreferenceStore::TypeName(ValueType type) {
  switch (type) {
    case ValueType::Int:
      return "int";
    case ValueType::Float:
      return "float";
    case ValueType::String:
      return "string";
  }
  return "?";
}

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) { Open(); }

PreferenceStore::~PreferenceStore() {
  Save();
  if (db_) CloseDatabase(db_);
}

// Tries once, and again on a fresh file if the first was damaged and could be moved. openError_
// keeps the first reason even when the second try succeeds, so a non-empty OpenError() does not by
// itself mean memory-only; IsPersistent() tells that.
void PreferenceStore::Open() {
  std::optional<OpenFailure> failure = OpenAndLoad(file_, db_, values_);
  if (!failure) return;
  openError_ = failure->message;
  CloseDatabase(db_);

  std::error_code ec;
  bool fileExists = std::filesystem::exists(std::filesystem::symlink_status(file_, ec));
  if (failure->fileIsDamaged && fileExists) {
    std::filesystem::path aside;
    if (MoveAside(file_, aside)) {
      Log::Error("Preference store {} is unreadable ({}); moved it to {} and starting empty", file_.string(),
                 failure->message, aside.string());
      movedAside_ = aside;
      failure = OpenAndLoad(file_, db_, values_);
      if (!failure) return;
      openError_ = failure->message;
      CloseDatabase(db_);
    }
  }
  // A load that broke off partway may have left some rows here.
  values_.clear();
  Log::Error("Preference store {} cannot be opened ({}); preferences are kept in memory only", file_.string(),
             failure->message);
}

// Types are not converted: an integer 3 read through GetFloat() gives the default there.
// std::less<> in the map lets find() take the string_view without building a string.
std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<std::int32_t>(it->second)) return defaultValue;
  return std::get<std::int32_t>(it->second);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<float>(it->second)) return defaultValue;
  return std::get<float>(it->second);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<std::string>(it->second))
    return std::string(defaultValue);
  return std::get<std::string>(it->second);
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) { Set(key, Value{value}); }
void PreferenceStore::SetFloat(std::string_view key, float value) { Set(key, Value{value}); }
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  Set(key, Value{std::string(value)});
}

// Both maps change under one lock, so a save sees them in step. pending_ keeps one entry per key:
// setting a key to 1 and then 2 before a save writes a single row with 2.
void PreferenceStore::Set(std::string_view key, Value value) {
  std::lock_guard lock(mutex_);
  values_.insert_or_assign(std::string(key), value);
  pending_.insert_or_assign(std::string(key), std::move(value));
}

bool PreferenceStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  pending_.insert_or_assign(std::string(key), std::nullopt);
}

void PreferenceStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
  // The flag covers earlier changes. WritePending() empties the table before it replays pending_,
  // so after a = 1, DeleteAll(), b = 2 the table holds b alone.
  pending_.clear();
  pendingDeleteAll_ = true;
}

std::vector<PreferenceStore::Entry> PreferenceStore::Entries() const {
  std::lock_guard lock(mutex_);
  std::vector<Entry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) entries.push_back(Entry{key, value});
  return entries;
}

bool PreferenceStore::Save() {
  // Writes asked for earlier reach the disk before this commit.
  WriteBehind::FlushAll();
  // Taken after the flush, so readers are not held up by it, and kept through the commit, so
  // pending_ cannot change while it is being written.
  std::lock_guard lock(mutex_);
  // DeleteAll() alone leaves pending_ empty, hence the flag. With nothing to write the answer is
  // true even without a database.
  if (pending_.empty() && !pendingDeleteAll_) return true;
  if (!db_) return false;
  if (!WritePending()) {
    // Read before ROLLBACK, which would replace the message. When BEGIN was what failed, ROLLBACK
    // fails too and its result is ignored.
    std::string reason = sqlite3_errmsg(db_);
    Exec(db_, "ROLLBACK");
    Log::Error("Preference store {} could not be saved: {}", file_.string(), reason);
    return false;
  }
  pending_.clear();
  pendingDeleteAll_ = false;
  return true;
}

// Expects mutex_ held and db_ open. On false the transaction may still be open, and Save() rolls
// it back.
bool PreferenceStore::WritePending() {
  // IMMEDIATE takes the write lock now, so a database locked by another writer fails here, after
  // waiting up to kBusyTimeoutMs, before a row is touched.
  if (Exec(db_, "BEGIN IMMEDIATE") != SQLITE_OK) return false;
  if (pendingDeleteAll_ && Exec(db_, "DELETE FROM preferences") != SQLITE_OK) return false;

  Statement upsert(db_, "INSERT OR REPLACE INTO preferences (key, type, value) VALUES (?1, ?2, ?3)");
  Statement remove(db_, "DELETE FROM preferences WHERE key = ?1");
  if (!upsert.Ok() || !remove.Ok()) return false;

  for (const auto& [key, change] : pending_) {
    sqlite3_stmt* stmt = change ? upsert.Get() : remove.Get();
    // A statement that has been stepped must be reset before it takes new bindings.
    sqlite3_reset(stmt);
    // SQLITE_STATIC makes SQLite use the bytes in place; they live in pending_, which outlasts the
    // step below.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (change) {
      // Relies on ValueType listing its names in the order of the variant's alternatives: a text
      // has index 2, which is String and gives "string".
      std::string_view type = TypeName(static_cast<ValueType>(change->index()));
      sqlite3_bind_text(stmt, 2, type.data(), static_cast<int>(type.size()), SQLITE_STATIC);
      if (const auto* i = std::get_if<std::int32_t>(&*change)) {
        sqlite3_bind_int(stmt, 3, *i);
      } else if (const auto* f = std::get_if<float>(&*change)) {
        sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
      } else {
        const std::string& s = std::get<std::string>(*change);
        sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
      }
    }
    if (sqlite3_step(stmt) != SQLITE_DONE) return false;
  }
  return Exec(db_, "COMMIT") == SQLITE_OK;
}

PreferenceStore& PreferenceStore::Current() {
  if (!gCurrent) {
    Log::Error("No preference store is installed");
    throw std::logic_error("PreferenceStore::Current() called before SetCurrent()");
  }
  return *gCurrent;
}

void PreferenceStore::SetCurrent(PreferenceStore* store) { gCurrent = store; }

}  // namespace engine
