#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// The one logger. Lines go to standard error as "[level] text"; a test can
// capture them with a sink. Texts quoted by the game's design are passed
// through unchanged.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Write(LogLevel level, std::string_view text);
  static void SetMinimumLevel(LogLevel level);
  static LogLevel MinimumLevel();
  // Replaces where lines go (nullptr restores standard error). Returns the previous sink.
  static Sink SetSink(Sink sink);

  template <class... Args>
  static void Debug(fmt::format_string<Args...> fmt, Args&&... args) {
    Write(LogLevel::Debug, fmt::format(fmt, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Info(fmt::format_string<Args...> fmt, Args&&... args) {
    Write(LogLevel::Info, fmt::format(fmt, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Warning(fmt::format_string<Args...> fmt, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(fmt, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Error(fmt::format_string<Args...> fmt, Args&&... args) {
    Write(LogLevel::Error, fmt::format(fmt, std::forward<Args>(args)...));
  }
};

}  // namespace engine
