#pragma once

#include <vector>

#include "core/timers/ITimer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/popup/BasePanel.h"

namespace mk {

class DailyMissionPanelController;

// One mission's row: its name, progress, reward, and the claim or find button.
class DailyMissionUIItem final : public engine::Component {
 public:
  void SetUpData();
  void OnBtnClaimClick();
  void OnBtnFindClick();

  int ID = 0;
  engine::GameObject* goInfo = nullptr;
  engine::GameObject* goClaimed = nullptr;
  engine::GameObject* btnClaim = nullptr;
  engine::GameObject* btnFind = nullptr;
  engine::ui::Image* imgIcon = nullptr;
  engine::ui::Text* txtName = nullptr;
  engine::ui::Text* txtReward = nullptr;
  engine::ui::Text* txtCount = nullptr;
  DailyMissionPanelController* panel = nullptr;
  // Where the rows sort: due first, claimed last, else the table order.
  int SortKey() const;
};

// The missions popup: the ten rows, a countdown to the day's end and the
// strip of five milestone chests.
class DailyMissionPanelController final : public BasePanel, public ITimer {
 public:
  static constexpr const char* kObjectName = "DailyMissionPanel";
  static DailyMissionPanelController* Spawn();

  void SetUpData();
  void CheckDailyMissionMileStone();
  void OnMilestoneRewardClick(int ID);
  void OnTick() override;
  void OnAddTime(int) override {}
  void OnHide() override;

  engine::ui::Text* txtTimeCOuntDown = nullptr;
  std::vector<DailyMissionUIItem*> DailyMissionUIItems;
  engine::ui::Image* imgBar = nullptr;
  std::vector<engine::GameObject*> List1, ListTick, ListCanClaim;

 private:
  void PlaceRows();
};

// The button that opens the missions popup from level 7 on, with a dot while
// something can be claimed.
class DailyMissionBtn final : public engine::Component {
 public:
  // The missions unlock above this level; their button shows from the level after
  // the next one (or on that next level once its orders are all done).
  static constexpr int kUnlockAbove = 6;
  // The button under `parent`, by default at the bottom centre.
  static DailyMissionBtn* Build(engine::GameObject* parent, engine::Vec2 anchor = {0.5f, 0.f},
                                engine::Vec2 position = {0.f, 60.f});
  void SetActiveNotification(bool active);
  void OnBtnClick();
  static bool ShowsAtLevel();

  engine::GameObject* goNotification = nullptr;
  bool IsOnTopBar = false;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace mk
