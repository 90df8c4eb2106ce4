/*
 * Drops lines below a minimum level and passes the others, one at a time, to the installed sink or
 * to standard error. The level is atomic and checked before locking, so dropped lines never wait
 * for the mutex that guards the sink.
 */
#include "platform/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex gMutex;
Log::Sink gSink;
std::atomic<LogLevel> gMinimum{LogLevel::Info};

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  if (level < gMinimum.load(std::memory_order_relaxed)) return;
  std::lock_guard lock(gMutex);
  if (gSink) {
    // Runs with gMutex held, so a sink must not log or call SetSink itself.
    gSink(level, text);
    return;
  }
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

void Log::SetMinimumLevel(LogLevel level) { gMinimum.store(level, std::memory_order_relaxed); }
LogLevel Log::MinimumLevel() { return gMinimum.load(std::memory_order_relaxed); }

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard lock(gMutex);
  Sink previous = std::move(gSink);
  gSink = std::move(sink);
  return previous;
}

}  // namespace engine
