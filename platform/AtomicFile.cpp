/*
 * Replaces files by writing a temporary sibling and renaming it over the target, cleans up
 * temporaries left by interrupted writes, and reads whole files. A mutex-guarded list of data
 * folder paths ties the two halves together: sources add their files to it, the startup cleanup
 * walks it, and each write checks that its target is on it. Cleanup recognises leftovers by name
 * alone, so the naming in WriteFileAtomically and IsTemporaryOf must stay in step. It has to run
 * before any write, or it could delete a temporary still in use.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "platform/WriteBehind.h"

namespace engine {
namespace {

// write() may take fewer bytes than offered: if 60 of 100 go out, the loop offers the remaining
// 40. A signal arriving before any byte is written only causes a retry.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

bool SyncFolder(const std::filesystem::path& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

constexpr std::string_view kTemporarySuffix = ".tmp-";
constexpr std::size_t kTemporaryRandomLength = 6;  // the XXXXXX of mkostemp

// The exact length keeps similar names apart. For "save.json" a match has 9 + 5 + 6 = 20
// characters, as in "save.json.tmp-a1B2c3"; "save.json.bak.tmp-a1B2c3" has 24 and belongs to
// "save.json.bak".
bool IsTemporaryOf(std::string_view name, std::string_view target) {
  return name.size() == target.size() + kTemporarySuffix.size() + kTemporaryRandomLength &&
         name.starts_with(target) && name.substr(target.size()).starts_with(kTemporarySuffix);
}

struct ReplacedList {
  std::mutex mutex;
  std::set<std::string, std::less<>> paths;
  std::set<std::string, std::less<>> reported;
};
// Built on first use, so namespace-scope ReplacedFile objects in other sources can add to it
// during static initialisation, whatever order they run in.
ReplacedList& Replaced() {
  static ReplacedList list;
  return list;
}

// `path` inside the data folder as the list spells it; empty when it lies outside.
std::string InDataFolder(const std::filesystem::path& path) {
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(path, ec);
  if (ec) return {};
  // Works on the spelling only, without resolving symbolic links. With the data folder at /d,
  // "/d/a/../b" becomes "b", while "/x" becomes "../x" and counts as outside.
  const auto relative = absolute.lexically_normal().lexically_relative(DataFolder::Path());
  if (relative.empty() || *relative.begin() == "..") return {};
  return relative.generic_string();
}

// An entry "shots/" covers "shots/a/b.png" but not "shots2/a.png", because the slash is part of
// the compared prefix.
bool Listed(const std::set<std::string, std::less<>>& paths, std::string_view relative) {
  return std::any_of(paths.begin(), paths.end(), [&](const std::string& entry) {
    return entry == relative || (entry.ends_with('/') && relative.starts_with(entry));
  });
}

// The temporary files of every file under `folder`, at any depth (a listed subfolder).
int RemoveStaleTemporaryFilesUnder(const std::filesystem::path& folder) {
  // Paths are collected first and removed afterwards, so the folders do not change under the
  // iterator. If the walk stops on an error, what was found so far is still removed.
  std::vector<std::filesystem::path> stale;
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The target's name is not known here, so the part before the last suffix stands in for it;
    // the check below then amounts to requiring exactly six characters after the suffix.
    const auto at = name.rfind(kTemporarySuffix);
    std::error_code kind;
    if (at == std::string::npos || at == 0 || !it->is_regular_file(kind)) continue;
    if (IsTemporaryOf(name, std::string_view(name).substr(0, at))) stale.push_back(it->path());
  }
  int removed = 0;
  for (const auto& path : stale) {
    std::error_code kind;
    // remove() also returns false, with no error set, when the file is already gone; that case is
    // neither counted nor logged.
    if (std::filesystem::remove(path, kind)) {
      ++removed;
    } else if (kind) {
      Log::Warning("Cannot remove the stale temporary file {}: {}", path.string(), kind.message());
    }
  }
  if (removed > 0) Log::Info("Removed {} stale temporary file(s) under {}", removed, folder.string());
  return removed;
}

}  // namespace

void AddReplacedFile(std::string_view pathInDataFolder) {
  auto& list = Replaced();
  std::lock_guard guard(list.mutex);
  list.paths.emplace(pathInDataFolder);
}

int RemoveStaleReplacedFiles() {
  // The list is copied so that the lock is not held during the disk work.
  std::vector<std::string> paths;
  {
    auto& list = Replaced();
    std::lock_guard guard(list.mutex);
    paths.assign(list.paths.begin(), list.paths.end());
  }
  int removed = 0;
  for (const auto& entry : paths) {
    const auto path = DataFolder::Path() / entry;
    removed += entry.ends_with('/') ? RemoveStaleTemporaryFilesUnder(path) : RemoveStaleTemporaryFiles(path);
  }
  return removed;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
  // Writes asked for earlier reach the disk before this one.
  WriteBehind::FlushAll();
  if (const std::string relative = InDataFolder(path); !relative.empty()) {
    auto& list = Replaced();
    std::lock_guard guard(list.mutex);
    // An unlisted path is logged on its first write only, and the write goes ahead regardless.
    if (!Listed(list.paths, relative) && list.reported.insert(relative).second) {
      Log::Error("{} is written by replace-and-rename but is not on the list of replaced files", relative);
    }
  }
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  // The temporary shares the target's folder because rename() cannot cross file systems. mkostemp
  // needs the six X characters at the very end and overwrites them in place with the name it
  // chose.
  std::string temp = path.string() + std::string(kTemporarySuffix) + std::string(kTemporaryRandomLength, 'X');

  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    Log::Error("Cannot write {}: temporary file: {}", path.string(), std::strerror(errno));
    return false;
  }
  const char* step = nullptr;
  if (fchmod(fd, mode) != 0) {
    step = "chmod";
  } else if (!WriteAll(fd, bytes)) {
    step = "write";
  } else if (fsync(fd) != 0) {
    step = "fsync";
  }
  // Saved now because close() and unlink() may overwrite errno before the message is logged.
  int error = errno;
  // close() comes first in the condition so that the descriptor is released even when an earlier
  // step failed; the earlier failure is the one reported.
  if (close(fd) != 0 && !step) {
    step = "close";
    error = errno;
  }
  // The content was synced before this point. Renaming first could leave the target's name on
  // incomplete data after a power cut.
  if (!step && rename(temp.c_str(), path.c_str()) != 0) {
    step = "rename";
    error = errno;
  }
  if (step) {
    unlink(temp.c_str());
    Log::Error("Cannot write {}: {}: {}", path.string(), step, std::strerror(error));
    return false;
  }
  // The rename is only durable once the folder entry is on disk.
  if (!SyncFolder(folder)) {
    Log::Warning("Wrote {} but could not sync its folder: {}", path.string(), std::strerror(errno));
  }
  return true;
}

int RemoveStaleTemporaryFiles(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  const std::string target = path.filename().string();
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return 0;  // no folder yet: nothing was ever written there
  int removed = 0;
  for (const auto& entry : it) {
    const std::string name = entry.path().filename().string();
    if (!IsTemporaryOf(name, target)) continue;
    std::error_code kind;
    if (!entry.is_regular_file(kind)) continue;
    if (std::filesystem::remove(entry.path(), kind)) {
      ++removed;
    } else if (kind) {
      Log::Warning("Cannot remove the stale temporary file {}: {}", entry.path().string(), kind.message());
    }
  }
  if (removed > 0) Log::Info("Removed {} stale temporary file(s) of {}", removed, path.string());
  return removed;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A missing file is an ordinary answer and stays out of the log.
    if (errno != ENOENT) Log::Warning("Cannot read {}: {}", path.string(), std::strerror(errno));
    return std::nullopt;
  }
  std::string content;
  // Sized once from the file's length: kept drawings run to megabytes.
  struct stat info {};
  // The length only sets the capacity. Reading continues to end of file, so a file that grew
  // meanwhile is still read on, and an empty one gives an empty string, not nullopt.
  if (fstat(fd, &info) == 0 && info.st_size > 0) content.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[64 * 1024];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      Log::Warning("Cannot read {}: {}", path.string(), std::strerror(errno));
      close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    content.append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  return content;
}

}  // namespace engine
