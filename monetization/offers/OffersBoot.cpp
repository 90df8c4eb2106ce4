#include "monetization/offers/OffersBoot.h"

#include <stdexcept>

#include "core/startup/GameSceneParts.h"
#include "monetization/offers/DailyPack.h"
#include "monetization/offers/HourglassCanvas.h"
#include "monetization/offers/RelaxCorner.h"
#include "monetization/offers/StarterPackIcon.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/script/ScriptDriver.h"
#include "ui/hub/UIController.h"

namespace mk {

namespace {

engine::GameObject* ContentOf(const engine::Ref<engine::Animator>& panel) {
  auto* animator = panel.Get();
  return animator ? animator->gameObject()->FindChild("Content") : nullptr;
}

// "offer starter|daily|hourglass|relax": opens an offer's panel as its icon or the board would.
nlohmann::json Offer(const std::vector<std::string>& args) {
  if (args.size() != 1) throw std::runtime_error("usage: offer starter|daily|hourglass|relax");
  if (args[0] == "starter") {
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
  RelaxCornerController::RegisterBuyAll();
  for (const char* scene : {"Decoration", "Merge"}) {
    const bool merge = std::string_view(scene) == "Merge";
    GameSceneParts::Add(scene, GameSceneParts::kHud + 1, [merge] {
      auto* hub = UIController::Current();
      if (!hub) return;
      if (auto* left = ContentOf(hub->AniLeft)) {
        StarterPackIcon::Spawn(left, {40.f, 80.f}, false);
        DailyOfferIcon::Spawn(left, {40.f, -110.f}, false);
      }
      if (auto* right = ContentOf(hub->AniRight)) RelaxCornerIcon::Spawn(right, {-40.f, 80.f});
      if (!merge) StarterPackIcon::CheckOpenPanelStater();
    });
  }
  engine::ScriptDriver::RegisterCommand("offer", Offer);
}

}  // namespace mk
