#pragma once

#include <functional>
#include <string>

namespace engine {

// Opens a web link in the desktop's browser. Only https:// and market:// links
// with a host and without spaces or control characters are opened; they are handed to
// `xdg-open` as one argument of an argument vector (no shell), and the child
// is reaped in the background.
class UrlOpener {
 public:
  using Opener = std::function<void(const std::string& url)>;

  static bool IsOpenable(const std::string& url);
  // False when the link is refused or the browser could not be started.
  static bool Open(const std::string& url);
  // Replaces the browser (tests); nullptr restores xdg-open.
  static void SetOpener(Opener opener);
  // Hands `target` (already checked by the caller) to `xdg-open` as one
  // argument, with no shell; false when the opener could not be started.
  static bool SpawnDesktopOpener(const std::string& target);
};

}  // namespace engine
