#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/JsonMapping.h"
#include "platform/LocalClock.h"
#include "platform/Random.h"

namespace engine {
class GameObject;
}

namespace mk {

// A local calendar date-time, as the device's wall clock shows it.
using DateTime = engine::LocalClock::LocalTime;

// The game's time base and text helpers. A time is a number of seconds since
// 2000-01-01 00:00 of the local wall clock, fractions included; dates are
// taken as they stand, without time-zone conversion.
class ToolHelper {
 public:
  static DateTime Epoch();
  // Year 1, January 1, 00:00: the answer of ToDateTime for a text it cannot read.
  static DateTime MinDate();

  static double ConvertToUnixTime(DateTime time);
  // Epoch plus `timeStamp` seconds (to the millisecond). A value outside the
  // calendar (years 1 to 9999) is reported as "ErrorConvertFromUnixTime" and
  // gives the epoch.
  static DateTime ConvertFromUnixTime(double timeStamp);
  static double ConvertToUnixTimeNow();

  // True when the calendar date of `dateTime` is before today's.
  static bool IsPassNextDay(DateTime dateTime);
  static bool IsPassNextDay(double dateTimeTimeStamp);

  // "yyyy/MM/dd"
  static std::string DateTimeToString(DateTime dateTime);
  // The date part of a text such as "2024/3/9 10:00", at 00:00; MinDate() when
  // it cannot be read. The time separators are accepted and not used.
  static DateTime ToDateTime(std::string_view datetime, char dateSpliter, char timeSpliter,
                             char millisecondSpliter);

  // A countdown text "hh:mm:ss" whose hour figure counts whole days too;
  // with `ignoreHour00` a zero hour figure is left out ("mm:ss").
  static std::string GetTextTime(double sec, bool ignoreHour00);

  // Activates the object and resets its local position and scale.
  static void SetDefaultTransform(engine::GameObject* gameObject);

  // A deep copy through the mapping JSON library.
  template <class T>
  static T CloneJson(const T& source) {
    return engine::JsonMapping::Deserialize<T>(engine::JsonMapping::Serialize(source));
  }

  // An element at a uniformly drawn index; a default value for an empty list.
  template <class T>
  static T GetRandomInList(const std::vector<T>& list) {
    if (list.empty()) return T{};
    return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
  }
};

}  // namespace mk
