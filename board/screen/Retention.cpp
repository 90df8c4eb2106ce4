/*
 * Keeps three player measures in preferences and reports each one when it is first created or
 * changes. Update compares today's stamps with the stored ones, so more calls on the same day add
 * nothing to the two day counters. The prefix separates the stored keys, but the reported property
 * names are the same for any prefix.
 */
#include "board/screen/Retention.h"

#include "platform/PreferenceStore.h"

namespace mk::Retention {

namespace {

// January 1 gives 1; December 31 gives 365, or 366 in a leap year.
int DayOfYear(std::chrono::sys_days day) {
  using namespace std::chrono;
  const year_month_day ymd{day};
  return static_cast<int>((day - sys_days{ymd.year() / January / 1}).count()) + 1;
}

// Whole days from a stamp to today. Without the stored date (an older save)
// the stamp is a day of the year of this year, or of the last when it lies ahead.
int DaysSince(engine::PreferenceStore& prefs, const std::string& dateKey, int stamp,
              std::chrono::sys_days today) {
  using namespace std::chrono;
  if (prefs.HasKey(dateKey)) {
    const int days = static_cast<int>((today.time_since_epoch()).count()) - prefs.GetInt(dateKey, 0);
    // A clock set back counts as 0 days, so the total never shrinks.
    return days > 0 ? days : 0;
  }
  const int d = DayOfYear(today);
  if (stamp < 0) return 0;
  if (d >= stamp) return d - stamp;
  const year_month_day ymd{today};
  const sys_days lastNewYear{(ymd.year() - years{1}) / January / 1};
  const int lastYearLength = static_cast<int>((sys_days{ymd.year() / January / 1} - lastNewYear).count());
  // Stamp 360 and today day 5 after a 365-day year: 365 - 360 + 5 = 10 days.
  return lastYearLength - stamp + d;
}

}  // namespace

void Update(engine::PreferenceStore& prefs, std::string_view prefix, std::chrono::sys_days today, int segment,
            const SetUserProperty& setUserProperty) {
  const std::string p(prefix);
  const int d = DayOfYear(today);
  const int epochDay = static_cast<int>(today.time_since_epoch().count());

  const std::string countKey = p + "retent_typecount", stampKey = p + "retent_typestamp";
  const std::string dateKey = p + "retent_typedate";
  if (!prefs.HasKey(countKey)) {
    prefs.SetInt(countKey, 0);
    setUserProperty("retent_type", "0");
    prefs.SetInt(stampKey, d);
    prefs.SetInt(dateKey, epochDay);
  } else if (const int stamp = prefs.GetInt(stampKey, -1);
             stamp != d || prefs.GetInt(dateKey, epochDay) != epochDay) {
    // Adds the whole gap. Starts on days 10, 12 and 15 of a year give 0, 2 and 5.
    const int count = prefs.GetInt(countKey, 0) + DaysSince(prefs, dateKey, stamp, today);
    setUserProperty("retent_type", std::to_string(count));
    prefs.SetInt(countKey, count);
    prefs.SetInt(stampKey, d);
    prefs.SetInt(dateKey, epochDay);
  }

  // The same day of the year a year later is another day played.
  const std::string playedKey = p + "days_playedcount", playedStamp = p + "days_playedstamp";
  const std::string playedDate = p + "days_playeddate";
  if (!prefs.HasKey(playedKey)) {
    prefs.SetInt(playedKey, 0);
    setUserProperty("days_played", "0");
    prefs.SetInt(playedStamp, d);
    prefs.SetInt(playedDate, epochDay);
  } else if (prefs.GetInt(playedStamp, -1) != d || prefs.GetInt(playedDate, epochDay) != epochDay) {
    // Adds one however long the gap was, so the same three starts give 0, 1 and 2.
    const int count = prefs.GetInt(playedKey, 0) + 1;
    setUserProperty("days_played", std::to_string(count));
    prefs.SetInt(playedKey, count);
    prefs.SetInt(playedStamp, d);
    prefs.SetInt(playedDate, epochDay);
  }

  const std::string payingKey = p + "paying_type";
  if (!prefs.HasKey(payingKey)) {
    prefs.SetInt(payingKey, 0);
    setUserProperty("paying_type", "0");
  } else if (prefs.GetInt(payingKey, 0) != segment) {
    prefs.SetInt(payingKey, segment);
    setUserProperty("paying_type", std::to_string(segment));
  }
}

}  // namespace mk::Retention
