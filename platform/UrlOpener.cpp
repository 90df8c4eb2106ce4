#include "platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <mutex>
#include <thread>

#include "platform/Log.h"

extern char** environ;

namespace engine {
namespace {

std::mutex& OpenerMutex() {
  static std::mutex mutex;
  return mutex;
}

UrlOpener::Opener& Replacement() {
  static UrlOpener::Opener opener;
  return opener;
}

}  // namespace

bool UrlOpener::IsOpenable(const std::string& url) {
  // Links come from outside input (campaign replies): plain http could be read
  // or changed on the way, so only https and the store's own scheme open.
  const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("market://", 0) == 0;
  if (!scheme) return false;
  const std::size_t hostStart = url.find("://") + 3;
  if (hostStart >= url.size() || url[hostStart] == '/') return false;
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7F) return false;
  }
  return true;
}

bool UrlOpener::Open(const std::string& url) {
  if (!IsOpenable(url)) {
    Log::Warning("refused to open a link that is not https or market");
    return false;
  }
  Opener replacement;
  {
    std::lock_guard lock(OpenerMutex());
    replacement = Replacement();
  }
  if (replacement) {
    replacement(url);
    return true;
  }
  return SpawnDesktopOpener(url);
}

bool UrlOpener::SpawnDesktopOpener(const std::string& target) {
  std::string program = "xdg-open";
  std::string argument = target;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("cannot start xdg-open");
    return false;
  }
  // Reaped on a thread of its own so the frame never waits for the child.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

void UrlOpener::SetOpener(Opener opener) {
  std::lock_guard lock(OpenerMutex());
  Replacement() = std::move(opener);
}

}  // namespace engine
