/*
 * Reads the clock, keeps time stamps in the preference store and turns remaining seconds into
 * text.
 */
#include "monetization/offers/OfferTime.h"

#include <fmt/format.h>

#include <cmath>

#include "core/util/ToolHelper.h"
#include "platform/PreferenceStore.h"

namespace mk {

namespace {

long long Whole(double seconds) {
  // Casting a NaN, an infinity or a negative time would break the texts, so these count as 0;
  // fractions are cut off.
  return std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(seconds) : 0;
}

}  // namespace

double OfferTime::Now() { return ToolHelper::ConvertToUnixTimeNow(); }

double OfferTime::Stamp(const std::string& key, double fallback) {
  auto& prefs = engine::PreferenceStore::Current();
  if (!prefs.HasKey(key)) return fallback;
  return prefs.GetFloat(key, static_cast<float>(fallback));
}

void OfferTime::SetStamp(const std::string& key, double value) {
  // Around 800000000 floats lie 64 apart, so a stamp can be off by up to 32 s.
  engine::PreferenceStore::Current().SetFloat(key, static_cast<float>(value));
}

std::string OfferTime::DayHourText(double seconds) {
  const long long s = Whole(seconds);
  if (s >= 86400) return fmt::format("{}d {}h", s / 86400, s / 3600 % 24);
  if (s >= 3600) return fmt::format("{}h {}m", s / 3600, s / 60 % 60);
  return fmt::format("{}m {}s", s / 60, s % 60);
}

std::string OfferTime::ClockText(double seconds) {
  const long long s = Whole(seconds);
  return fmt::format("{:02}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
}

std::string OfferTime::MinuteSecondText(double seconds) {
  const long long s = Whole(seconds);
  return fmt::format("{:02}:{:02}", s / 60 % 60, s % 60);
}

double OfferTime::IntoWindow(double r, double L) {
  if (!(L > 0)) return 0;
  // fmod keeps the sign of `r`: with L = 60, -10 becomes 50, 130 becomes 10, and 120 gives 0 and
  // so a full 60.
  r = std::fmod(r, L);
  if (r <= 0) r += L;
  return r;
}

}  // namespace mk
