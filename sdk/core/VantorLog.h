#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "platform/Log.h"
#include "sdk/core/VSingleton.h"

namespace vantor {

// The SDK's coloured debug logger. It writes only in builds that define
// VANTOR_LOG_DEBUG; otherwise every call compiles to nothing.
template <class TLogger>
class VantorLog : public VSingleton<TLogger> {
 public:
  virtual ~VantorLog() = default;
  virtual std::string GetColor() const = 0;

#ifdef VANTOR_LOG_DEBUG
  static void Info(std::string_view value) { engine::Log::Info("{}", Colored(value)); }
  static void Warning(std::string_view value) { engine::Log::Warning("{}", Colored(value)); }
  static void Error(std::string_view value) { engine::Log::Error("{}", Colored(value)); }
  // An exception is logged with every exception nested inside it.
  static void Warning(const std::exception& e) {
    ForEachNested(e, [](const char* what) { Warning(what); });
  }
  static void Error(const std::exception& e) {
    ForEachNested(e, [](const char* what) { Error(what); });
  }
#else
  template <class T>
  static void Info(const T&) {}
  template <class T>
  static void Warning(const T&) {}
  template <class T>
  static void Error(const T&) {}
#endif

 private:
#ifdef VANTOR_LOG_DEBUG
  static std::string Colored(std::string_view value) {
    return "<color=" + TLogger::Instance().GetColor() + "> " + std::string(value) + " </color>";
  }
  template <class F>
  static void ForEachNested(const std::exception& e, F&& log) {
    log(e.what());
    try {
      std::rethrow_if_nested(e);
    } catch (const std::exception& inner) {
      ForEachNested(inner, log);
    } catch (...) {
    }
  }
#endif
};

// The core's logger.
class CoreLogger : public VantorLog<CoreLogger> {
 public:
  std::string GetColor() const override { return "#ecbd77"; }
};

}  // namespace vantor
