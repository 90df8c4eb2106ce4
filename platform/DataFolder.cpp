/*
 * Works out where persistent files go and creates that folder on request. The path is resolved on
 * the first call of Path, unless SetPath came earlier, and is then kept under a mutex. File and
 * Ensure both read it through Path, so they follow the latest setting.
 */
#include "platform/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

#include "platform/Log.h"

namespace engine {
namespace {

std::mutex gMutex;
std::optional<std::filesystem::path> gPath;

std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::filesystem::path DataFolder::DefaultPathFor(std::string_view xdgDataHome, std::string_view home) {
  std::filesystem::path xdg(xdgDataHome);
  if (!xdgDataHome.empty() && xdg.is_absolute()) return xdg / kFolderName;
  if (!home.empty()) return std::filesystem::path(home) / ".local" / "share" / kFolderName;
  // Without a usable variable the user database supplies the home folder; the working directory is
  // the last resort.
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) {
    return std::filesystem::path(entry->pw_dir) / ".local" / "share" / kFolderName;
  }
  std::error_code ec;
  return std::filesystem::current_path(ec) / kFolderName;
}

std::filesystem::path DataFolder::DefaultPath() { return DefaultPathFor(Env("XDG_DATA_HOME"), Env("HOME")); }

std::filesystem::path DataFolder::Path() {
  std::lock_guard lock(gMutex);
  if (!gPath) gPath = DefaultPath();
  return *gPath;
}

void DataFolder::SetPath(const std::filesystem::path& path) {
  std::lock_guard lock(gMutex);
  if (path.empty()) {
    gPath = DefaultPath();
    return;
  }
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  // The path is cleaned as text, without following links: /a/b/../c becomes /a/c. If it cannot be
  // made absolute, it is kept as given.
  gPath = (ec ? path : absolute).lexically_normal();
}

std::filesystem::path DataFolder::File(std::string_view name) { return Path() / name; }

bool DataFolder::Ensure() {
  std::filesystem::path folder = Path();
  std::filesystem::path partial;
  // Builds the path one level at a time, since mkdir creates a single level: /home, then /home/a.
  // The root, and the empty part a trailing slash leaves, need no work.
  for (const std::filesystem::path& part : folder) {
    partial /= part;
    if (part.empty() || part == partial.root_path()) continue;
    struct stat info {};
    if (stat(partial.c_str(), &info) == 0) {
      if (S_ISDIR(info.st_mode)) continue;
      Log::Error("Data folder {} cannot be created: {} is not a folder", folder.string(), partial.string());
      return false;
    }
    // EEXIST is accepted because another process may create the folder between the stat and this
    // call.
    if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
      Log::Error("Data folder {} cannot be created: {}: {}", folder.string(), partial.string(),
                 std::strerror(errno));
      return false;
    }
    // mkdir applies the umask; the folder holds private data, so set the mode exactly.
    chmod(partial.c_str(), 0700);
  }
  return true;
}

}  // namespace engine
