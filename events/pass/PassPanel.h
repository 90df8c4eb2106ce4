#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "events/common/EventPanelBase.h"
#include "platform/Object.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace mk {

// What a season pass shows and does, as its panel and HUD button ask it.
struct PassModel {
  std::string name;  // object name of the panel ("MergePassPanel")
  std::string title;
  std::vector<std::string> tracks;  // "Free", "Vip"[, "Super"]
  std::string maxText;
  std::function<std::vector<int>()> requirements;
  std::function<int()> tickets, level;
  std::function<nlohmann::json(int track, int level)> cell;
  std::function<int(int track, int level)> status;
  std::function<bool(int track)> owned;
  std::function<bool(int track, int level)> claim;
  std::function<bool(int track)> canBuy;
  std::function<std::string(int track)> product;  // empty: nothing to buy
  std::function<double()> end;                    // the countdown's target
  std::function<bool()> hasClaimable;
  // Developer tickets (shown only where cheats are on); false when refused.
  std::function<bool(int amount)> developerTickets;
};

// A pass panel: the header counter and countdown, one row per level with a
// cell per track (claim button, tick, lock), and the buy buttons of the
// paid tracks (store buttons). It redraws from the saved progress.
class PassPanel final : public EventPanelBase {
 public:
  static PassPanel* Spawn(const PassModel& model);
  static PassPanel* Current();

  PassModel model;
  engine::Ref<engine::ui::Text> txtCountdown, txtProgressDecor, txtLevelDecor;
  engine::Ref<engine::ui::Image> imgProgressDecor;
  engine::Ref<engine::GameObject> startLayer;

  void Refresh();
  void OnClickClose() override;

 protected:
  void OnDestroy() override;

 private:
  struct Cell {
    engine::Ref<engine::GameObject> claim, tick, lock;
    engine::Ref<engine::ui::Image> icon;
  };
  struct Row {
    engine::Ref<engine::ui::Image> fill;
    std::vector<Cell> cells;
  };
  std::vector<Row> rows_;
  std::vector<engine::Ref<engine::GameObject>> buyButtons_;
  void Build();
};

}  // namespace mk
