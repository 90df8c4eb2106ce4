#pragma once

#include <string>

// The preference keys of the live events that are read or written in more
// than one place, each spelled once. The texts are what installs have stored.

namespace mk::EventPrefs {

// Raised by the restaurant when the player reaches an event's unlock level;
// the event's first showing at the next start waits for it.
inline constexpr char CanShowEventMerge[] = "CanShowEventMerge";
inline constexpr char CanShowEventPass[] = "CanShowEventPass";
inline constexpr char CanShowEventPass2[] = "CanShowEventPass2";
inline constexpr char CanShowEventSpin[] = "CanShowEventSpin";

// The task-ticket pass: ep_BuyPack is 1 once its pack is bought; a row's
// (from 0) paid-reward status is 2 once claimed.
inline constexpr char ep_BuyPack[] = "ep_BuyPack";
inline std::string vip_item_status(int row) { return "vip_item_status_" + std::to_string(row); }
inline constexpr char ep_after_open[] = "ep_after_open";
inline constexpr char ep_new_level[] = "ep_new_level";
inline constexpr char ep_new_ticket[] = "ep_new_ticket";
inline constexpr char ep_time_stamp[] = "ep_time_stamp";
inline constexpr char first_time_254[] = "first_time_254";

// The merge-ticket pass.
inline constexpr char CurrentLevel_PassEvent[] = "CurrentLevel_PassEvent";
inline constexpr char CurrentTicket_PassEvent[] = "CurrentTicket_PassEvent";
inline constexpr char DayToReset_PassEvent[] = "DayToReset_PassEvent";
inline constexpr char FirstOpenEventPass[] = "FirstOpenEventPass";
inline constexpr char FirstOpenPopup_PassEvent[] = "FirstOpenPopup_PassEvent";
inline constexpr char IsBuyPackSuper_PassEvent[] = "IsBuyPackSuper_PassEvent";
inline constexpr char IsBuyPackVip_PassEvent[] = "IsBuyPackVip_PassEvent";
inline constexpr char NewLevel_PassEvent[] = "NewLevel_PassEvent";
inline constexpr char NewTicket_PassEvent[] = "NewTicket_PassEvent";

// The endless offer.
inline constexpr char CurrentLevelKey_EndlessEvent[] = "CurrentLevelKey_EndlessEvent";
inline constexpr char CurrentLevel_EndlessEvent[] = "CurrentLevel_EndlessEvent";
inline constexpr char DayToReset_EndlessEvent[] = "DayToReset_EndlessEvent";
inline constexpr char DayToUnactive_EndlessEvent[] = "DayToUnactive_EndlessEvent";
inline constexpr char FirstOpenEvent_EndlessEvent[] = "FirstOpenEvent_EndlessEvent";
inline constexpr char KeySpecial_EndlessEvent[] = "KeySpecial_EndlessEvent";

// The older rank event; the orders add their tickets to the score.
inline constexpr char er_dual_rank_time_stamp[] = "er_dual_rank_time_stamp";
inline constexpr char er_player_score[] = "er_player_score";

// The merge event.
inline constexpr char AdsTimeStamp_MergeEvent[] = "AdsTimeStamp_MergeEvent";
inline constexpr char CountAvailableAds_MergeEvent[] = "CountAvailableAds_MergeEvent";
inline constexpr char CurrentGem_MergeEvent[] = "CurrentGem_MergeEvent";
inline constexpr char CurrentReward_MergeEvent[] = "CurrentReward_MergeEvent";
inline constexpr char DayChangeDate_MergeEvent[] = "DayChangeDate_MergeEvent";
inline constexpr char DayChange_MergeEvent[] = "DayChange_MergeEvent";
inline constexpr char DayToReset_MergeEvent[] = "DayToReset_MergeEvent";
inline constexpr char IsBuyPack_MergeEvent[] = "IsBuyPack_MergeEvent";
inline constexpr char Merge_FirstTimeOpenStart[] = "Merge_FirstTimeOpenStart";
inline constexpr char NewReward_MergeEvent[] = "NewReward_MergeEvent";
inline constexpr char PackTimeStamp_MergeEvent[] = "PackTimeStamp_MergeEvent";
inline constexpr char TicketClick_MergeEvent[] = "TicketClick_MergeEvent";
inline constexpr char Ticket_MergeEvent[] = "Ticket_MergeEvent";

// The daily reward calendar.
inline constexpr char ChestDailyReward[] = "ChestDailyReward";
inline constexpr char DateChangeDailyReward[] = "DateChangeDailyReward";
inline constexpr char DayChangeDailyReward[] = "DayChangeDailyReward";
inline constexpr char DayDayClaimDailyReward[] = "DayDayClaimDailyReward";
inline constexpr char HasClickCloseDailyRewardFirstTime[] = "HasClickCloseDailyRewardFirstTime";

// The lucky wheel.
inline constexpr char AdsTimeStamp_Spin[] = "AdsTimeStamp_Spin";
inline constexpr char CurrentCoin_Spin[] = "CurrentCoin_Spin";
inline constexpr char DateChange_Spin[] = "DateChange_Spin";
inline constexpr char DayChange_Spin[] = "DayChange_Spin";
inline constexpr char HasClickCloseSpinFirstTime[] = "HasClickCloseSpinFirstTime";
inline constexpr char IsFree_Spin[] = "IsFree_Spin";
inline constexpr char PendingReward_Spin[] = "PendingReward_Spin";

}  // namespace mk::EventPrefs
