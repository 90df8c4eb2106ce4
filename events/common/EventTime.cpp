/*
 * Reads the clock and date texts for the events, formats a remaining time as two units, and
 * decides whether an event may be displayed. The gate tests the switch first, then the start date
 * if asked, then the player's level.
 */
#include "events/common/EventTime.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>

#include "core/store/DataController.h"
#include "core/util/ToolHelper.h"

namespace mk {

double EventTime::Now() { return ToolHelper::ConvertToUnixTimeNow(); }

double EventTime::MidnightOf(std::string_view dateText) {
  return ToolHelper::ConvertToUnixTime(ToolHelper::ToDateTime(dateText, '/', ' ', '.'));
}

std::string EventTime::DateIn(int days) {
  const DateTime now = engine::LocalClock::Current().Now();
  return ToolHelper::DateTimeToString(now + std::chrono::hours(24 * days));
}

std::string EventCountdown::Format(double seconds) {
  // Days and hours are judged in single precision, the figures from whole seconds.
  const float r = static_cast<float>(seconds);
  const auto whole = static_cast<long long>(std::trunc(r));
  const auto days = static_cast<long long>(std::trunc(r / 86400.f));
  const auto hours = static_cast<long long>(std::trunc(r / 3600.f));
  // The larger unit picks the format and the next one is its remainder: 90061 seconds is 1 day,
  // and 90061 / 3600 = 25, 25 % 24 = 1, so "1d 1h".
  if (days >= 1) return fmt::format("{}d {}h", whole / 86400, whole / 3600 % 24);
  if (hours >= 1) return fmt::format("{}h {}m", whole / 3600, whole / 60 % 60);
  return fmt::format("{}m {}s", whole / 60 % 60, whole % 60);
}

bool EventGate::Passes(bool active, int unlockLevel, std::string_view dayStart, bool checkStart) {
  if (!active) return false;
  if (checkStart && !EventTime::Reached(dayStart)) return false;
  auto* data = DataController::Existing();
  // Without loaded game data the level counts as 0, so an event with a higher unlock level stays
  // hidden.
  const int level = data && data->gameData ? data->Level() : 0;
  return level >= unlockLevel;
}

}  // namespace mk
