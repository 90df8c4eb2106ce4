#pragma once

// The preference keys of progression that are read or written in more than
// one place, each spelled once. The texts are what installs have stored.

namespace mk::ProgressionPrefs {

// Raised by the restaurant at level 8; the daily missions' first showing waits for it.
inline constexpr char CanShowDailyMission[] = "CanShowDailyMission";
// The start-up sequence's one-time shop and starter-pack openings.
inline constexpr char FirstCheckOpenShop[] = "FirstCheckOpenShop";
inline constexpr char StarterPackAfterBFM[] = "StarterPackAfterBFM";

}  // namespace mk::ProgressionPrefs
