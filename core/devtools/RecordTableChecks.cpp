/*
 * Checks the tables that hold a single record: the wallet, the player segments with their ad
 * limits, the version data and a few small switch tables. The context passed to each check
 * supplies the parsed tables and takes the reports; nothing is returned. The wallet and segment
 * checks first have the kinds of the fields checked, then read the same JSON again for rules that
 * span several values. A report does not stop a check, so the later reads must cope with fields of
 * the wrong kind.
 */
#include <algorithm>

#include "core/devtools/ContentCheckContext.h"
#include "core/segment/AdPlacements.h"
#include "core/tables/TableKeys.h"

namespace mk::content {
namespace {

// Segments count from 0 to 6. The report texts below spell that range out, so they have to change
// together with this number.
constexpr size_t kSegments = 7;

}  // namespace

void CheckWallet(ContentCheckContext& ctx) {
  const std::string wallet = TableKeys::collectible_data;
  if (const Json* data = ctx.Table(wallet, false)) {
    ctx.CheckRecord(wallet, wallet, *data, {{"collectibles", Kind::Array}});
    std::set<long long> ids;
    if (data->contains("collectibles") && (*data)["collectibles"].is_array()) {
      const Json& list = (*data)["collectibles"];
      for (size_t i = 0; i < list.size(); ++i) {
        ctx.CheckRecord(wallet, At(Dot(wallet, "collectibles"), i), list[i],
                        {{"id", Kind::Int}, {"amount", Kind::Int}});
        // A wrong kind does not end the loop, so it is ruled out again here: get<long long>()
        // throws on a text, and [] on a const object needs the key to exist.
        if (list[i].is_object() && list[i].contains("id") && list[i]["id"].is_number_integer())
          ids.insert(list[i]["id"].get<long long>());
      }
    }
    // Each of these currencies needs an entry. A list with only 1000000 and 2000000 gives two
    // reports; an absent list leaves the set empty and gives four.
    for (long long id : {1000000LL, 2000000LL, 3000000LL, 4000000LL})
      if (!ids.count(id))
        ctx.Report(wallet, Dot(wallet, "collectibles"),
                   "no starting amount for currency " + std::to_string(id));
  }
}

void CheckPlayerSegments(ContentCheckContext& ctx) {
  const std::string key = TableKeys::Player_Classify_Data;
  const Json* table = ctx.Table(key, false);
  if (!table) return;
  ctx.CheckRecord(key, key, *table,
                  {{"moneyThreshold", Kind::Array},
                   {"LevelThresholds", Kind::IntList},
                   {"adsSettingsCollection", Kind::Array},
                   {"adsFullConditions", Kind::Array},
                   {"LevelBannerAds", Kind::Int}});
  for (const char* field : {"moneyThreshold", "LevelThresholds"}) {
    const Json& list = ListOf(*table, field);
    if (list.size() != 3) ctx.Report(key, Dot(key, field), "needs exactly 3 thresholds");
    for (size_t i = 0; i < list.size(); ++i) {
      if (!list[i].is_number())
        ctx.Report(key, At(Dot(key, field), i), "must be a number");
      else if (i > 0 && list[i - 1].is_number() && list[i].get<double>() <= list[i - 1].get<double>())
        ctx.Report(key, At(Dot(key, field), i), "thresholds must rise");
    }
  }
  const Json& settings = ListOf(*table, "adsSettingsCollection");
  if (settings.size() != kSegments)
    ctx.Report(key, Dot(key, "adsSettingsCollection"), "needs one entry per segment 0 to 6");
  // Runs over the entries present even when their number is wrong, so one run also shows the
  // faults inside them.
  for (size_t s = 0; s < settings.size(); ++s) {
    std::string path = At(Dot(key, "adsSettingsCollection"), s);
    ctx.CheckRecord(key, path, settings[s], {{"adsSettings", Kind::Array}});
    // Starts empty for each segment: a placement may recur across segments but not within one. The
    // same set later shows which placements are absent.
    std::set<std::string> names;
    const Json& list = ListOf(settings[s], "adsSettings");
    for (size_t i = 0; i < list.size(); ++i) {
      std::string at = At(Dot(path, "adsSettings"), i);
      ctx.CheckRecord(key, at, list[i],
                      {{"adsName", Kind::Text}, {"adsQuota", Kind::Int}, {"adsCooldown", Kind::Int}});
      const std::string name = TextOf(list[i], "adsName");
      if (!names.insert(name).second) ctx.Report(key, Dot(at, "adsName"), "placement listed twice");
      if (std::find(AdPlacements::kCounted.begin(), AdPlacements::kCounted.end(), name) ==
          AdPlacements::kCounted.end())
        ctx.Report(key, Dot(at, "adsName"), "no placement of the game is named \"" + name + "\"");
      if (IntOf(list[i], "adsQuota") < 1)
        ctx.Report(key, Dot(at, "adsQuota"), "a quota below 1 never lets the ad show");
      // 0 is an accepted cooldown, so the fallback handed to IntOf is -1, which this test rejects.
      if (IntOf(list[i], "adsCooldown", -1) < 0)
        ctx.Report(key, Dot(at, "adsCooldown"), "must be 0 or more seconds");
    }
    // The reverse of the name test above: there each listed name must be a known placement, here
    // each known placement must be listed.
    for (std::string_view placement : AdPlacements::kCounted)
      if (!names.count(std::string(placement)))
        ctx.Report(key, Dot(path, "adsSettings"),
                   "placement \"" + std::string(placement) + "\" is missing, so it is never limited");
  }
  const Json& conditions = ListOf(*table, "adsFullConditions");
  if (conditions.size() != kSegments)
    ctx.Report(key, Dot(key, "adsFullConditions"), "needs one entry per segment 0 to 6");
  for (size_t s = 0; s < conditions.size(); ++s)
    ctx.CheckRecord(key, At(Dot(key, "adsFullConditions"), s), conditions[s],
                    {{"Task_ID", Kind::Text, false},
                     {"ToMapCount", Kind::Int},
                     {"DoneTaskCount", Kind::Int},
                     {"DoneLevelCount", Kind::Int},
                     {"DecorCount", Kind::Int},
                     {"TimeCheck", Kind::Int}});
}

void CheckVersionData(ContentCheckContext& ctx) {
  const std::string key = TableKeys::version_data;
  ctx.CheckRecordTable(key, {{"androidVersion", Kind::Text},
                             {"iosVersion", Kind::Text},
                             {"RateUs", Kind::Int},
                             {"CheatIDs", Kind::TextList}});
  if (const Json* version = ctx.Table(key, false)) {
    std::string text = TextOf(*version, "androidVersion");
    size_t start = 0;
    // The text itself never changes, so the loop ends by a break: at the first bad part, which
    // limits it to one report, or after the last part. "1.12.3" is read as 1, 12 and 3. After a
    // trailing dot start equals the text's length, which substr still accepts, giving an empty
    // part.
    while (!text.empty()) {
      size_t end = text.find('.', start);
      std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!ParseInt(part)) {
        ctx.Report(key, key + ".androidVersion", "must be numbers joined by \".\"");
        break;
      }
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
}

// Here and in the three checks below no value depends on another, so the field list is the whole
// rule.
void CheckRemoteCmp(ContentCheckContext& ctx) {
  ctx.CheckRecordTable(TableKeys::remote_CMP, {{"type", Kind::Text}});
}

void CheckNewUpdate(ContentCheckContext& ctx) {
  ctx.CheckRecordTable(TableKeys::new_update, {{"show", Kind::Bool}, {"obligatory", Kind::Bool}});
}

void CheckShowPackForIos(ContentCheckContext& ctx) {
  ctx.CheckRecordTable(TableKeys::show_pack_for_ios, {{"isShow", Kind::Bool}});
}

void CheckTestIds(ContentCheckContext& ctx) {
  ctx.CheckRecordTable(TableKeys::test_ids, {{"ids", Kind::TextList}});
}

}  // namespace mk::content
