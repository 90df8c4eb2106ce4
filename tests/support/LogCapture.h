#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"

// Collects the log lines written while it exists.
class LogCapture {
 public:
  LogCapture() {
    previous_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
      lines_.push_back({level, std::string(text)});
    });
  }
  ~LogCapture() { engine::Log::SetSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    engine::LogLevel level;
    std::string text;
  };
  const std::vector<Line>& Lines() const { return lines_; }

  // True when some line of at least `level` contains `part`.
  bool Contains(engine::LogLevel level, std::string_view part) const {
    for (const Line& line : lines_) {
      if (line.level >= level && line.text.find(part) != std::string::npos) return true;
    }
    return false;
  }

 private:
  engine::Log::Sink previous_;
  std::vector<Line> lines_;
};
