#pragma once

#include <sys/types.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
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

// A script-driver run read back: its exit code, its replies (one JSON object a
// line, in order) and its standard error.
struct ScriptReplies {
  int exitCode = -1;
  std::vector<nlohmann::json> lines;
  std::string err;

  static ScriptReplies Of(const GameRun& run);

  // The replies that have `field` ("data", "found", "prefs"), in order.
  std::vector<nlohmann::json> With(const std::string& field) const;
  // The value of `field` in every reply that has it.
  std::vector<nlohmann::json> Values(const std::string& field) const;
  // The last reply that has `field`, or null.
  nlohmann::json Last(const std::string& field) const;
  // How many replies have `field` equal to `value`.
  int CountWhere(const std::string& field, const nlohmann::json& value) const;
  // Every error reply, then the tail of standard error: what a failed assertion shows.
  std::string Errors() const;
};

// Environment changes for the child: a name with a value sets it, a name with
// none unsets it.
using GameEnvironment = std::vector<std::pair<std::string, std::optional<std::string>>>;

// A child that prints nothing for 30 seconds is killed (exit code 128 + 9).
GameRun RunGame(const std::vector<std::string>& args, const std::string& input = "",
                const GameEnvironment& environment = {});
// A piece of standard input that is written once `ready` holds (checked every
// few milliseconds while the game runs). The script driver reads a line at a
// time, so a step can wait for something outside the game, such as a reply
// sent by a test server. Meanwhile `poll` (commands that print exactly one
// line, such as "run 0.25\nscenes\n") is written again each time its line
// came back, so the game runs on while it waits.
struct InputStep {
  std::function<bool()> ready;
  std::string text;
  std::string poll;
};
GameRun RunGameInSteps(const std::vector<std::string>& args, std::vector<InputStep> steps,
                       const GameEnvironment& environment = {});

// Starts the game with `args` (after the binary) and its output discarded, for
// tests that kill it at chosen moments; returns its process id.
pid_t SpawnGame(const std::vector<std::string>& args);
