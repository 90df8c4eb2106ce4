#pragma once

#include <string>

namespace mk {

// Clock and countdown texts shared by the offers. Time stamps are kept as
// 32-bit float preferences (seconds since 2000-01-01 on the local clock); all
// arithmetic on them is done in double so that a stamp's rounding is the only
// error, never the subtraction.
class OfferTime {
 public:
  static double Now();
  // The float preference `key`, or `fallback` when it is absent.
  static double Stamp(const std::string& key, double fallback);
  static void SetStamp(const std::string& key, double value);

  // "2d 3h", "5h 12m" or "7m 40s": the two largest units of a remaining time.
  static std::string DayHourText(double seconds);
  // "hh:mm:ss" with whole hours (never reduced modulo 24).
  static std::string ClockText(double seconds);
  // "mm:ss" with minutes and seconds both taken modulo 60.
  static std::string MinuteSecondText(double seconds);
  // `r` brought into (0, L] by whole windows of length L (L > 0).
  static double IntoWindow(double r, double L);
};

}  // namespace mk
