#include "core/devtools/ContentCheckContext.h"

namespace mk::content {
namespace {

const std::string kTexts = "localization/en";

void Need(ContentCheckContext& ctx, const Json& texts, const std::string& key, const std::string& why) {
  auto it = texts.find(key);
  if (it == texts.end())
    ctx.Report(kTexts, "en." + key, "missing English text (" + why + ")");
  else if (!it->is_string() || it->get<std::string>().empty())
    ctx.Report(kTexts, "en." + key, "must be a non-empty text");
}

}  // namespace

void CheckTexts(ContentCheckContext& ctx) {
  const Json* texts = ctx.Localization();
  if (!texts) return;
  for (const auto& [id, row] : ctx.items) {
    Need(ctx, *texts, "name_" + id, "item name");
    Need(ctx, *texts, "des_" + id, "item description");
    Need(ctx, *texts, "Info_" + id, "item information");
  }
  if (const Json* levels = ctx.Table("Level_Data", true))
    for (const auto& row : *levels)
      Need(ctx, *texts, "name_level_" + std::to_string(IntOf(row, "Level")), "level name");
  if (const Json* milestones = ctx.Table("Milestones_Data", true))
    for (const auto& row : *milestones)
      Need(ctx, *texts, "name_day_" + std::to_string(IntOf(row, "ID")), "milestone name");
  if (const Json* missions = ctx.Table("DailyMissions", true))
    for (const auto& row : *missions)
      Need(ctx, *texts, "txt_Mission_Name_" + std::to_string(IntOf(row, "ID")), "daily mission name");
  if (const Json* iap = ctx.Table("IAP_Config", false))
    for (const auto& pack : ListOf(*iap, "packs"))
      if (!TextOf(pack, "PackName").empty()) Need(ctx, *texts, TextOf(pack, "PackName"), "store pack name");
  for (const char* currency : {"Coin", "Gem", "Energy"})
    Need(ctx, *texts, std::string("name_") + currency, "reward name");
  Need(ctx, *texts, "txt_milestone_title", "level panel");
  Need(ctx, *texts, "txt_player_level", "level panel");
}

}  // namespace mk::content
