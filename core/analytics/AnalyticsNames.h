/*
 * Holds the fixed texts for analytics calls, grouped by role: currencies, sources of earning and
 * spending, guide steps, user properties, events and parameters. They are constants except for
 * DailyMission, which appends a mission id to a prefix. A changed text starts a new name in the
 * reports, so a constant can be renamed freely but its value can't.
 */
#pragma once

#include <string>
#include <string_view>

// The texts the game reports to analytics, as the dashboards know them.
namespace mk {

namespace CurrencyName {
// These same spellings open the source texts below, as in "gem" and "gem_earn_login".
inline constexpr std::string_view coin = "coin";
inline constexpr std::string_view gem = "gem";
inline constexpr std::string_view energy = "energy";
// This currency and the two after it have a single earn source here, the "_earn_iap" one, and no
// spend source.
inline constexpr std::string_view keyEndless = "keyEndless";
inline constexpr std::string_view miniTicket = "miniTicket";
// The spelling is part of the reported text and recurs in uprgadeEnergy_earn_iap; the two have to
// stay alike.
inline constexpr std::string_view uprgadeEnergy = "uprgadeEnergy";
}  // namespace CurrencyName

// Sources of LogEarn: currency, "_earn_", place.
namespace EarnSource {
// Each view points at a string literal, so it stays valid for the whole run and can be kept
// without copying.
inline constexpr std::string_view gem_earn_login = "gem_earn_login";
inline constexpr std::string_view coin_earn_item_use = "coin_earn_item_use";
inline constexpr std::string_view gem_earn_item_use = "gem_earn_item_use";
inline constexpr std::string_view energy_earn_item = "energy_earn_item";
// Analytics names are case-sensitive: "Task" here and "taskReward" below have to keep their
// different capitals.
inline constexpr std::string_view coin_earn_Task = "coin_earn_Task";
inline constexpr std::string_view gem_earn_Task = "gem_earn_Task";
inline constexpr std::string_view coin_earn_taskReward = "coin_earn_taskReward";
inline constexpr std::string_view gem_earn_taskReward = "gem_earn_taskReward";
// Only a prefix, ending in an underscore; DailyMission makes the full source from it.
inline constexpr std::string_view gem_earn_dailyMission_ =
    "gem_earn_dailyMission_";  // followed by the mission id
inline constexpr std::string_view coin_earn_reward = "coin_earn_reward";
inline constexpr std::string_view gem_earn_reward = "gem_earn_reward";
inline constexpr std::string_view coin_earn_discovery = "coin_earn_discovery";
inline constexpr std::string_view gem_earn_discovery = "gem_earn_discovery";
inline constexpr std::string_view energy_earn_discovery = "energy_earn_discovery";
inline constexpr std::string_view coin_earn_item_sell = "coin_earn_item_sell";
// Breaks the currency-first pattern, so code must not work out the currency by splitting a source
// text. The currency has to be passed separately.
inline constexpr std::string_view Ad_Luckygift_Bubble = "Ad_Luckygift_Bubble";
inline constexpr std::string_view coin_earn_iap = "coin_earn_iap";
inline constexpr std::string_view gem_earn_iap = "gem_earn_iap";
inline constexpr std::string_view energy_earn_iap = "energy_earn_iap";
inline constexpr std::string_view keyEndless_earn_iap = "keyEndless_earn_iap";
inline constexpr std::string_view miniTicket_earn_iap = "miniTicket_earn_iap";
inline constexpr std::string_view uprgadeEnergy_earn_iap = "uprgadeEnergy_earn_iap";
inline constexpr std::string_view coin_earn_relax = "coin_earn_relax";
inline constexpr std::string_view gem_earn_relax = "gem_earn_relax";
inline constexpr std::string_view energy_earn_relax = "energy_earn_relax";
inline constexpr std::string_view gem_earn_dailyShop = "gem_earn_dailyShop";
// The currency earned is the part before "_earn_": this one is energy, although the place part is
// "gem". In the same way coin_earn_gem_convert counts coins.
inline constexpr std::string_view energy_earn_gem = "energy_earn_gem";
inline constexpr std::string_view energy_earn_ads = "energy_earn_ads";
inline constexpr std::string_view coin_earn_gem_convert = "coin_earn_gem_convert";

// Mission id "12" gives "gem_earn_dailyMission_12"; an empty id gives the bare prefix. The result
// is a new string, so a string_view of it must not outlive the string.
inline std::string DailyMission(std::string_view missionId) {
  return std::string(gem_earn_dailyMission_) + std::string(missionId);
}
}  // namespace EarnSource

// Sources of LogSpend.
namespace SpendSource {
// The pattern is currency, "_spend_", purpose, and only coins and gems occur.
inline constexpr std::string_view coin_spend_unlock_decor = "coin_spend_unlock_decor";
inline constexpr std::string_view gem_spend_speedUp = "gem_spend_speedUp";
inline constexpr std::string_view coin_spend_undo_sell = "coin_spend_undo_sell";
// "coweb" is the reported spelling and stays as it is.
inline constexpr std::string_view gem_spend_coweb_break = "gem_spend_coweb_break";
inline constexpr std::string_view gem_spend_bubble_break = "gem_spend_bubble_break";
// InventoryPanelController::OnBuySlot passes this same text as a literal, so a change here has to
// be made there as well.
inline constexpr std::string_view gem_spend_inventory = "gem_spend_inventory";
inline constexpr std::string_view gem_spend_item_buy = "gem_spend_item_buy";
inline constexpr std::string_view coin_spend_item_buy = "coin_spend_item_buy";
inline constexpr std::string_view coin_spend_box_buy = "coin_spend_box_buy";
inline constexpr std::string_view coin_spend_dailyOffer = "coin_spend_dailyOffer";
// The one spend source without "_spend_" in it; a filter on that word would miss it.
inline constexpr std::string_view gem_shop_refresh = "gem_shop_refresh";
inline constexpr std::string_view gem_spend_energy_buy = "gem_spend_energy_buy";
inline constexpr std::string_view gem_spend_coin_convert = "gem_spend_coin_convert";
}  // namespace SpendSource

// Keys of the first-play funnel (LogUserGuideByStep).
namespace GuideStep {
// The leading number gives the step's place in the funnel, from 1 to 18 without gaps. A new step
// in the middle would renumber those after it and so change their reported keys.
inline constexpr std::string_view kGameStart = "1_game_start";
inline constexpr std::string_view kClickRenovate = "2_click_renovate";
inline constexpr std::string_view kMergeFirstItem = "3_merge_1stItem";
inline constexpr std::string_view kTapFridge = "4_tap_fridge";
inline constexpr std::string_view kOrderLevel1 = "5_order_level1";
inline constexpr std::string_view kClaimLevel1 = "6_claim_level1";
inline constexpr std::string_view kBackMergeLevel2 = "7_backmerge_level2";
inline constexpr std::string_view kStorageBoxTry = "8_storagebox_try";
// The constants spell out what the texts shorten: kFirstOrderLevel2 stands for
// "9_1storder_level2", where 9 is the step and 1 the order.
inline constexpr std::string_view kFirstOrderLevel2 = "9_1storder_level2";
// From here the numbers have two digits, so sorting the keys as text puts "10_" ahead of "2_".
// Sort by the number instead.
inline constexpr std::string_view kSecondOrderLevel2 = "10_2ndorder_level2";
inline constexpr std::string_view kClaimLevel2 = "11_claim_level2";
inline constexpr std::string_view kTakeItemLevel2 = "12_takeitem_level2";
inline constexpr std::string_view kTapOrderLevel2 = "13_taporder_level2";
inline constexpr std::string_view kFirstOrderLevel3 = "14_1storder_level3";
inline constexpr std::string_view kSecondOrderLevel3 = "15_2ndorder_level3";
inline constexpr std::string_view kThirdOrderLevel3 = "16_3rdorder_level3";
inline constexpr std::string_view kFourthOrderLevel3 = "17_4thorder_level3";
inline constexpr std::string_view kClaimLevel3 = "18_claim_level3";
}  // namespace GuideStep

namespace UserProperty {
inline constexpr std::string_view task_played = "task_played";
// Retention::Update reports this property and the next two through literals of its own, so both
// places must keep the same text.
inline constexpr std::string_view retent_type = "retent_type";
inline constexpr std::string_view days_played = "days_played";
inline constexpr std::string_view paying_type = "paying_type";
}  // namespace UserProperty

// Event and parameter names.
namespace AnalyticsEvent {
// The names mix snake case and capitals. level_start, level_end, the two virtual currency events
// and ad_impression are names Google Analytics itself knows; respelling one would turn it into a
// custom event.
inline constexpr std::string_view level_start = "level_start";
inline constexpr std::string_view level_end = "level_end";
inline constexpr std::string_view earn_virtual_currency = "earn_virtual_currency";
inline constexpr std::string_view spend_virtual_currency = "spend_virtual_currency";
inline constexpr std::string_view ad_impression = "ad_impression";
inline constexpr std::string_view NoItemOnBoard = "NoItemOnBoard";
inline constexpr std::string_view LevelEqual0 = "LevelEqual0";
inline constexpr std::string_view ErrorDeserializeData = "ErrorDeserializeData";
inline constexpr std::string_view UsingBackUpData = "UsingBackUpData";
inline constexpr std::string_view ErrorPreferencesLost = "ErrorPreferencesLost";
inline constexpr std::string_view ErrorConvertFromUnixTime = "ErrorConvertFromUnixTime";
inline constexpr std::string_view ErrorParseRemoteConfig = "ErrorParseRemoteConfig";
inline constexpr std::string_view UserGuideByStep = "UserGuideByStep";
// ads_show and ads_viewed are separate events, each with a source parameter of matching name
// below.
inline constexpr std::string_view ads_show = "ads_show";
inline constexpr std::string_view ads_viewed = "ads_viewed";
inline constexpr std::string_view StartDailyMission = "StartDailyMission";
inline constexpr std::string_view FinishDailyMission = "FinishDailyMission";
inline constexpr std::string_view SkipStory = "SkipStory";
inline constexpr std::string_view event_rank_click_button = "event_rank_click_button";
inline constexpr std::string_view event_rank_claim_reward = "event_rank_claim_reward";
inline constexpr std::string_view iap_on_task = "iap_on_task";
}  // namespace AnalyticsEvent

namespace AnalyticsParam {
// Goes with value in the earn and spend events; these are the parameter names Google Analytics
// expects there.
inline constexpr std::string_view virtual_currency_name = "virtual_currency_name";
inline constexpr std::string_view value = "value";
inline constexpr std::string_view item_name = "item_name";
inline constexpr std::string_view level_name = "level_name";
inline constexpr std::string_view TaskID = "TaskID";
// A different parameter from level_name above; the capital is part of the name.
inline constexpr std::string_view Level = "Level";
inline constexpr std::string_view source_user_guide = "source_user_guide";
inline constexpr std::string_view source_ads_show = "source_ads_show";
inline constexpr std::string_view source_ads_viewed = "source_ads_viewed";
inline constexpr std::string_view amount = "amount";
inline constexpr std::string_view source_iap_on_task = "source_iap_on_task";
inline constexpr std::string_view ad_platform = "ad_platform";
inline constexpr std::string_view ad_source = "ad_source";
inline constexpr std::string_view ad_unit_name = "ad_unit_name";
inline constexpr std::string_view ad_format = "ad_format";
// In Google Analytics this is the real-money currency code that goes with value, as in
// ad_impression. Game currencies belong in virtual_currency_name.
inline constexpr std::string_view currency = "currency";
}  // namespace AnalyticsParam

}  // namespace mk
