#include "core/devtools/ContentCheckContext.h"

namespace mk::content {

// The tables' own texts (level and milestone names, mission names, pack names)
// are checked by their owners' checks.
void CheckTexts(ContentCheckContext& ctx) {
  if (!ctx.Localization()) return;
  for (const auto& [id, row] : ctx.items) {
    ctx.NeedText("name_" + id, "item name");
    ctx.NeedText("des_" + id, "item description");
    ctx.NeedText("Info_" + id, "item information");
  }
  for (const char* currency : {"Coin", "Gem", "Energy"})
    ctx.NeedText(std::string("name_") + currency, "reward name");
  ctx.NeedText("txt_milestone_title", "level panel");
  ctx.NeedText("txt_player_level", "level panel");
}

}  // namespace mk::content
