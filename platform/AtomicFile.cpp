#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Log.h"
#include "platform/WriteBehind.h"

namespace engine {
namespace {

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

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
  // Writes asked for earlier reach the disk before this one.
  WriteBehind::FlushAll();
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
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
  int error = errno;
  if (close(fd) != 0 && !step) {
    step = "close";
    error = errno;
  }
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
  const std::string prefix = path.filename().string() + std::string(kTemporarySuffix);
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return 0;  // no folder yet: nothing was ever written there
  int removed = 0;
  for (const auto& entry : it) {
    const std::string name = entry.path().filename().string();
    if (name.size() != prefix.size() + kTemporaryRandomLength || !name.starts_with(prefix)) continue;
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
    if (errno != ENOENT) Log::Warning("Cannot read {}: {}", path.string(), std::strerror(errno));
    return std::nullopt;
  }
  std::string content;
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
