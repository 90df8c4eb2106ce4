#pragma once

#include <string>

namespace mk {

// The preference keys that the data store reads or writes, each spelled once.
// Features above core that share a key use these names.
namespace PreferenceKeys {

// The highest level this install reached; a save below it is not valid.
inline constexpr const char* CURRENT_PLAYER_LEVEL = "CURRENT_PLAYER_LEVEL";
// 1 once the first launch was reported.
inline constexpr const char* FirstLaunch = "FirstLaunch";
// 1 from the data store's start on; the version popup clears it once shown.
inline constexpr const char* First_Play = "First_Play";
// The language code chosen from the device language on the first start.
inline constexpr const char* language_code = "language_code";
// Raised at every start: the top bar's gem dot, the restaurant's greeting and
// the starter pack's automatic opening may show once more.
inline constexpr const char* should_show_top_notification = "should_show_top_notification";
inline constexpr const char* should_play_hello = "should_play_hello";
inline constexpr const char* should_open_starter = "should_open_starter";

// Everything the player paid in the store, in the products' prices.
inline constexpr const char* total_spended = "total_spended";
// The names of save files that could not be read and were kept aside, joined
// with " and ", until the player was told so once.
inline constexpr const char* unreadable_save_notice = "unreadable_save_notice";
// 1 while the player is signed in with an Apple account.
inline constexpr const char* LoginApple = "LoginApple";

// The freebies shop's six slots: the item id on offer in a slot, and how many are left.
inline std::string ActiveFreebies(int slot) { return "active_freebies_" + std::to_string(slot); }
inline std::string ActiveFreebiesRemain(int slot) {
  return "active_freebies_slot_" + std::to_string(slot) + "_remain";
}

}  // namespace PreferenceKeys

}  // namespace mk
