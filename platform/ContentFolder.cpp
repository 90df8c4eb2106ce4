/*
 * Keeps one process-wide path behind a mutex and hands out copies, so a later SetPath leaves paths
 * already returned unchanged.
 */
#include "platform/ContentFolder.h"

#include <mutex>

namespace engine {
namespace {

std::mutex gMutex;
std::filesystem::path gPath = MK_SOURCE_DATA_DIR;

}  // namespace

std::filesystem::path ContentFolder::Path() {
  std::lock_guard lock(gMutex);
  return gPath;
}

void ContentFolder::SetPath(const std::filesystem::path& path) {
  std::lock_guard lock(gMutex);
  gPath = path.empty() ? std::filesystem::path(MK_SOURCE_DATA_DIR) : path;
}

}  // namespace engine
