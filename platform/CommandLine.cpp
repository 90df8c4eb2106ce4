/*
 * Turns the program's arguments into a CommandLine in one pass from left to right. Each option
 * either sets a flag or consumes the following argument, which the number and date helpers check
 * before it is stored. The first bad argument throws CommandLineError, so a caller never gets a
 * half-filled result.
 */
#include "platform/CommandLine.h"

#include <charconv>
#include <cstdio>

namespace engine {
namespace {

// The whole text must be consumed: "12x" stops early and is refused, as are an empty text, a
// leading space or plus sign, and a value outside T's range. For the unsigned seed, "-1" and
// "4294967296" both fail.
template <class T>
T ParseNumber(const std::string& option, const std::string& text) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) {
    throw CommandLineError(option + " expects a whole number, got '" + text + "'");
  }
  return value;
}

}  // namespace

std::optional<LocalClock::LocalTime> ParseLocalDateTime(const std::string& text) {
  int y, mo, d, h, mi, s;
  char tail;
  // The extra %c detects trailing text: a clean match converts six fields, while "2024-01-02
  // 10:00:00Z" converts seven and is refused, as is any input that stops short.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) {
    return std::nullopt;
  }
  using namespace std::chrono;
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // The calendar check catches dates that have the right shape but do not exist: "2023-02-29
  // 10:00:00" yields six fields, yet ok() is false. Second 60 is refused too.
  if (!date.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
  // The time of day is added to local midnight, so the result counts from the local epoch with no
  // time zone applied.
  return LocalClock::LocalTime{local_days{date}.time_since_epoch() + hours{h} + minutes{mi} + seconds{s}};
}

// When an option is repeated the last value wins, except for --set, whose values accumulate in the
// order given.
CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
  CommandLine cl;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Advances i past the value so the loop does not read it as an option. The next argument is
    // taken whatever it looks like, which is how "--frames -5" reaches the range check below.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw CommandLineError(a + " needs a value");
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--version") {
      cl.version = true;
    } else if (a == "--headless") {
      cl.headless = true;
    } else if (a == "--check-tables") {
      cl.checkTables = true;
    } else if (a == "--data-dir") {
      cl.dataDir = value();
    } else if (a == "--content-dir") {
      cl.contentDir = value();
    } else if (a == "--frames") {
      cl.frames = ParseNumber<std::int64_t>(a, value());
      if (*cl.frames < 0) throw CommandLineError("--frames must not be negative");
    } else if (a == "--seed") {
      cl.seed = ParseNumber<std::uint32_t>(a, value());
    } else if (a == "--clock") {
      const std::string& text = value();
      cl.clock = ParseLocalDateTime(text);
      if (!cl.clock) throw CommandLineError("--clock expects \"YYYY-MM-DD HH:MM:SS\", got '" + text + "'");
    } else if (a == "--script") {
      cl.script = value();
    } else if (a == "--output-dir") {
      cl.outputDir = value();
    } else if (a == "--scene") {
      cl.scene = value();
    } else if (a == "--set") {
      const std::string& kv = value();
      // An empty argument has no '=' and fails the first test, so front() is not called on an
      // empty string. "key=" is accepted with nothing after the sign; "=value" is refused for lack
      // of a key.
      if (kv.find('=') == std::string::npos || kv.front() == '=') {
        throw CommandLineError("--set expects key=value, got '" + kv + "'");
      }
      cl.settings.push_back(kv);
    } else {
      throw CommandLineError("unknown option '" + a + "' (see --help)");
    }
  }
  return cl;
}

std::string CommandLine::HelpText() {
  return R"(Usage: marigold-kitchen [options]

Marigold Kitchen: a merge game with a restaurant theme.

Options:
  --help                 Show this text and exit.
  --version              Print the game's version and exit.
  --headless             Run without a window, on a test clock (1/60 s per frame).
  --frames N             With --headless: run N frames, quit as the application does, exit.
  --script FILE          With --headless: run the script driver's commands from FILE ("-" for stdin).
  --output-dir DIR       With --script: the folder $OUT names in a shot path ("shot $OUT/board.png").
  --data-dir DIR         Keep saves, preferences and the SDK's files in DIR
                         (default: $XDG_DATA_HOME/marigold-kitchen or ~/.local/share/marigold-kitchen).
  --content-dir DIR      Read the built-in tables and default settings from DIR (default: the data/ folder).
  --seed N               Seed the game's random draws, for reproducible runs.
  --clock "YYYY-MM-DD HH:MM:SS"
                         Start the local calendar clock at this local time (headless runs).
  --set KEY=VALUE        Override a setting (repeatable); see data/settings.json for the keys.
  --scene NAME           Start in the named built-in scene instead of the game (e.g. gallery).
  --check-tables         Check the built-in tables, print each problem, exit non-zero on any.
)";
}

}  // namespace engine
