#pragma once

// Screenshot tests draw in a real window: the test binary runs one of its own
// disabled tests again under a virtual X server with the software renderer.

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace mk::testing {

inline bool HaveXvfb() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

// How the virtual X server and the child's renderer are set up.
struct WindowChildOptions {
  std::string screen = "1280x1024x24";  // the display's width x height x depth
  std::string driver = "software";      // SDL's render driver
  std::string serverArgs;               // more arguments for Xvfb
};

// Runs the test `filter` (a disabled one) of this binary under Xvfb with the
// variables `env` ("NAME=value …") set, its output into `log`. The exit status.
// Under the address sanitizer the child checks no leaks at exit: the display
// libraries' threads are still running then, and the leak checker's thread
// that stops them now and then crashes (a fatal error that fails the child
// after its test passed). The headless tests check the game's own leaks.
inline int RunWindowChild(const std::string& env, const std::string& filter, const std::filesystem::path& log,
                          const WindowChildOptions& options = {}) {
  const auto self = std::filesystem::read_symlink("/proc/self/exe");
  const std::string command = fmt::format(
      "{} ASAN_OPTIONS=\"${{ASAN_OPTIONS:+$ASAN_OPTIONS:}}detect_leaks=0\" SDL_RENDER_DRIVER={} "
      "xvfb-run -a -s '-screen 0 {} {}' {} --gtest_also_run_disabled_tests --gtest_filter={} > {} 2>&1",
      env, options.driver, options.screen, options.serverArgs, self.string(), filter, log.string());
  return std::system(command.c_str());
}

}  // namespace mk::testing
