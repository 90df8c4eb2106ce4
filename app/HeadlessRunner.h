#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/GameSession.h"
#include "platform/CommandLine.h"
#include "platform/LocalClock.h"

namespace mk::app {

// Runs the game with no window on a test clock: a fixed number of frames, or
// the script driver's commands.
class HeadlessRunner {
 public:
  HeadlessRunner(GameSession& session, engine::TestLocalClock& clock) : session_(session), clock_(clock) {}

  // Runs `frames` frames (or until the game quits, or a stop signal when unset).
  int RunFrames(std::optional<std::int64_t> frames);
  // Runs the script from `file` ("-" for standard input); exit code 1 when a command failed.
  // `outputDir`, when given, is what $OUT names in the script's shot paths.
  int RunScript(const std::string& file,
                const std::optional<std::filesystem::path>& outputDir = std::nullopt);

  void Frame();

 private:
  GameSession& session_;
  engine::TestLocalClock& clock_;
  std::int64_t framesRun_ = 0;
};

// Set by a SIGINT or SIGTERM handler; ends open-ended runs cleanly.
extern volatile int gStopRequested;

}  // namespace mk::app
