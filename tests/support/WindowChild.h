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
// variables `env` ("NAME=value …") set, its output into `log`; the leak
// suppressions for the display libraries go into `dir`. The exit status.
inline int RunWindowChild(const std::string& env, const std::string& filter, const std::filesystem::path& dir,
                          const std::filesystem::path& log, const WindowChildOptions& options = {}) {
  const auto supp = dir / "lsan.supp";
  std::ofstream(supp) << "leak:libdbus-1.so\nleak:libX11.so\nleak:libxcb.so\nleak:libSDL2-2.0.so\n"
                         "leak:swrast_dri.so\nleak:libGLX_mesa.so\nleak:libLLVM\n";
  const auto self = std::filesystem::read_symlink("/proc/self/exe");
  const std::string command = fmt::format(
      "{} LSAN_OPTIONS=suppressions={} SDL_RENDER_DRIVER={} xvfb-run -a -s '-screen 0 {} {}' "
      "{} --gtest_also_run_disabled_tests --gtest_filter={} > {} 2>&1",
      env, supp.string(), options.driver, options.screen, options.serverArgs, self.string(), filter,
      log.string());
  return std::system(command.c_str());
}

}  // namespace mk::testing
