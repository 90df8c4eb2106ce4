/*
 * Connects the offers to the rest of the game: purchase handling, the two scenes that show their
 * icons, and a script command. RegisterOffers sets up the grants directly, while the icons are
 * built by a callback registered for each scene. The callback places them by board slots in
 * "Merge" and at fixed positions in "Decoration".
 */
#include "monetization/offers/OffersBoot.h"

#include <stdexcept>

#include "core/startup/GameSceneParts.h"
#include "monetization/offers/DailyPack.h"
#include "monetization/offers/HourglassCanvas.h"
#include "monetization/offers/RelaxCorner.h"
#include "monetization/offers/StarterPackIcon.h"
#include "monetization/store/PurchaseGrant.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/script/ScriptDriver.h"
#include "ui/hub/MergeScreenSlot.h"
#include "ui/hub/UIController.h"
#include "ui/topbar/TopBarController.h"

namespace mk {

namespace {

// "offer starter|daily|hourglass|relax": opens an offer's panel as its icon or the board would.
nlohmann::json Offer(const std::vector<std::string>& args) {
  if (args.size() != 1) throw std::runtime_error("usage: offer starter|daily|hourglass|relax");
  if (args[0] == "starter") {
    // The starter offer is the one checked here; the daily panel closes itself from its Init when
    // no pack is left.
    if (!StarterPackIcon::IsStarterPackActive()) throw std::runtime_error("the starter offer is not active");
    StarterPackIcon::OnClick();
  } else if (args[0] == "daily") {
    DailyPackPanelController::Spawn();
  } else if (args[0] == "relax") {
    RelaxCornerController::Spawn();
  } else if (args[0] == "hourglass") {
    HourglassCanvas::Spawn();
  } else {
    throw std::runtime_error("usage: offer starter|daily|hourglass|relax");
  }
  return {{"opened", args[0]}};
}

}  // namespace

void RegisterOffers() {
  // Registered here and not by the panels, so that a purchase delivered with no panel open is
  // still granted and recorded.
  RelaxCornerController::RegisterBuyAll();
  HourglassCanvas::RegisterProducts();
  PurchaseGrant::AddOwnershipRecorder(DailyPackDraw::RecordPurchase);
  for (const char* scene : {"Decoration", "Merge"}) {
    // Compared as a string_view because `==` on two char pointers would compare addresses.
    const bool merge = std::string_view(scene) == "Merge";
    GameSceneParts::Add(scene, GameSceneParts::kHud + 1, [merge] {
      auto& hub = UIController::InScene();
      if (merge) {
        // The board spans the width: the icons take free slots of the columns beside it, above the
        // passes' (left) and the events' (right).
        auto& content = UIController::SideContent(hub.AniBotLeft, "AniBotLeft");
        const auto place = [](engine::GameObject* button, MergeScreenSlot slot) {
          // The scale goes on the visible button. For the daily offer, scaling its holder instead
          // would also shift the button, whose position is relative to the holder.
          button->transform().SetLocalScale({slot.scale, slot.scale});
        };
        const auto starterAt = MergeScreenSlot::At(MergeScreenSlot::Left, 2);
        const auto dailyAt = MergeScreenSlot::At(MergeScreenSlot::Left, 3);
        const auto relaxAt = MergeScreenSlot::At(MergeScreenSlot::Right, 3);
        place(StarterPackIcon::Spawn(&content, {starterAt.x, starterAt.y}, false)->icon, starterAt);
        place(DailyOfferIcon::Spawn(&content, {dailyAt.x, dailyAt.y}, false)->go, dailyAt);
        place(RelaxCornerIcon::Spawn(&content, {relaxAt.x, relaxAt.y})->icon, relaxAt);
        return;
      }
      auto& left = UIController::SideContent(hub.AniLeft, "AniLeft");
      auto* starter = StarterPackIcon::Spawn(&left, {40.f, 80.f}, false);
      // The false marks it as no merge copy, so its Init can show the button again when a new draw
      // arrives.
      DailyOfferIcon::Spawn(&left, {40.f, -110.f}, false);
      RelaxCornerIcon::Spawn(&UIController::SideContent(hub.AniRight, "AniRight"), {-40.f, 80.f});
      // The restaurant's starter icon is the one the top bar shows when a popup offers the pack.
      TopBarController::InScene().goStarterPackIcon = starter->icon;
    });
  }
  engine::ScriptDriver::RegisterCommand("offer", Offer);
}

}  // namespace mk
