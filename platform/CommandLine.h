#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/LocalClock.h"

namespace engine {

class CommandLineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the executable was asked to do.
struct CommandLine {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool checkTables = false;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> contentDir;
  std::optional<std::int64_t> frames;
  std::optional<std::uint32_t> seed;
  std::optional<LocalClock::LocalTime> clock;
  std::optional<std::string> script;               // a file, or "-" for standard input
  std::optional<std::filesystem::path> outputDir;  // what $OUT names in a script's shot paths
  std::optional<std::string> scene;
  std::vector<std::string> settings;  // "key=value", in order

  // Throws CommandLineError with a message that names the bad argument.
  static CommandLine Parse(const std::vector<std::string>& args);
  static std::string HelpText();
};

// "YYYY-MM-DD HH:MM:SS" as a local date-time; nullopt when malformed.
std::optional<LocalClock::LocalTime> ParseLocalDateTime(const std::string& text);

}  // namespace engine
