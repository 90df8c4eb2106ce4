#pragma once

#include <sys/types.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The real game binary driven one step at a time through the script driver,
// so a test can look at the game before choosing its next move, as a player
// does. Standard error goes to a file beside the data folder.
class InteractiveGame {
 public:
  InteractiveGame(const std::vector<std::string>& args, const std::filesystem::path& errorLog);
  ~InteractiveGame();
  InteractiveGame(const InteractiveGame&) = delete;
  InteractiveGame& operator=(const InteractiveGame&) = delete;

  // Sends the commands (lines) and returns what they printed, in order. Fails
  // the test on a game that stops answering for 60 s.
  std::vector<nlohmann::json> Ask(const std::string& commands);
  // The one object a single reporting command printed (null when none).
  nlohmann::json AskOne(const std::string& command);
  // The game's local clock ("YYYY-MM-DD HH:MM:SS.mmm") at the end of the last answer.
  const std::string& Clock() const { return clock_; }
  // Quits and returns the exit code.
  int Quit();

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string pending_;
  std::string clock_;
};
