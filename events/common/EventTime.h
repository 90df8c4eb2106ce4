#pragma once

#include <string>
#include <string_view>

namespace mk {

// Times of the live events on the game's time base (seconds since 2000-01-01
// 00:00 local clock) and their date texts "yyyy/MM/dd".
class EventTime {
 public:
  static double Now();
  // Local midnight that begins the date of `text`; an empty or unreadable
  // text gives the earliest possible date (so a start passes, an end is reached).
  static double MidnightOf(std::string_view dateText);
  static bool Reached(std::string_view dateText) { return Now() >= MidnightOf(dateText); }
  // The local date `days` days from now.
  static std::string DateIn(int days);
};

// "1d 1h", "1h 1m" or "1m 1s" for a number of seconds left.
class EventCountdown {
 public:
  static std::string Format(double seconds);
};

// The state of one reward row, offer or track cell, as stored in the lists.
enum class RewardRowStatus : int { Locked = 0, Claimable = 1, Claimed = 2 };

// The display gate of an event: started (by its start date), unlocked (by
// the player level) and switched on.
struct EventGate {
  static bool Passes(bool active, int unlockLevel, std::string_view dayStart, bool checkStart = true);
};

}  // namespace mk
