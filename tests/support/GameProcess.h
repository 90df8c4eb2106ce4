#pragma once

#include <string>
#include <vector>

// Runs the real game binary as a child process, feeding `input` on standard
// input, and collects what it printed.
struct GameRun {
  int exitCode = -1;
  std::string out;
  std::string err;
  // Lines of standard output, each a JSON object for the script driver.
  std::vector<std::string> Lines() const;
};

GameRun RunGame(const std::vector<std::string>& args, const std::string& input = "");
