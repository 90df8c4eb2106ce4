#pragma once

#include <functional>
#include <string>

#include "core/data/IngameItemData.h"
#include "platform/Math.h"

namespace mk {

// What the board asks of the interface hub and the selected-item bar, which
// the shell registers at boot. Until it does, the board logs the request.
struct BoardHubSeam {
  std::function<void()> showBuyEnergy;
  // The hourglass offer, for a player stuck waiting for producers.
  std::function<void()> showOfferHourglass;
  // The selected item's record for the bar; null clears it.
  std::function<void(const IngameItemData*)> showInfo;
  // The top bar's earn effect: "Energy", "Coin", "Gem" or "UnlimitedEnergy",
  // the amount and the screen point it flies from. It updates the counters.
  std::function<void(const std::string& currency, int amount, engine::Vec2 from)> spawnEarnEffect;

  // The merge screen's order button opens the list of the level's tasks.
  std::function<void()> openTaskList;
  // The shop button opens the shop; its badge shows while a free daily offer waits.
  std::function<void()> openShop;
  std::function<bool()> freeDailyOfferActive;
  // The rank event's score rose by a merge of ticketed items on `cell`.
  std::function<void(int amount, Point cell)> rankScoreGained;

  static BoardHubSeam& Current() {
    static BoardHubSeam seam;
    return seam;
  }
};

}  // namespace mk
