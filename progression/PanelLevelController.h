#pragma once

#include "core/messaging/Message.h"
#include "platform/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/popup/BasePanel.h"

namespace mk {

// One milestone step marker: ticked, current or locked.
class MileStoneItemController final : public engine::Component {
 public:
  void SetUpData(int status);
  engine::GameObject* GoTick = nullptr;
  engine::GameObject* GoCurrent = nullptr;
  engine::GameObject* GoLock = nullptr;
};

// The level popup: the level's progress and rewards, the level-up once every
// order is done (the level itself rises when the restaurant loads), the top
// level, and the milestone chain with its claim.
class PanelLevelController final : public BasePanel, public IMessageHandle {
 public:
  static constexpr const char* kObjectName = "PanelLevel";
  static PanelLevelController* Spawn();
  // The level badge of the order row, which opens the panel.
  static void BuildLevelBadge(engine::GameObject* parent);
  static void RefreshLevelBadge();

  void Handle(const Message& message) override;
  // Its close: leaves the panel stack and goes (the back key does the same).
  void OnHide() override;
  void OnClickClose() override { OnHide(); }
  void OnBtnClaimMilestoneClick();
  void OnBtnClaimMilestoneX2Click();
  void OnBtnLevelUpClick();
  void OnBtnLevelUpx2Click();
  void DoLevelUp();

  engine::ui::Image* imgProgressBar = nullptr;
  engine::ui::Image* imgLevelIcon = nullptr;
  engine::ui::Text *txtLevel = nullptr, *txtEXP = nullptr, *txtLevelName = nullptr, *txtDay = nullptr,
                   *txtMilestoneTitle = nullptr, *txtLevelTitle = nullptr;
  engine::GameObject *Contain = nullptr, *mlContain = nullptr;
  engine::GameObject *GoLevel = nullptr, *GoLevelUp = nullptr, *GOLevelUpNoAds = nullptr,
                     *GoTopReached = nullptr;
  engine::GameObject *GoMileStone = nullptr, *GoMilestoneReward = nullptr;
  engine::GameObject *BtnLevelUp = nullptr, *GrayBtnLeveUp = nullptr;
  engine::GameObject *BtnMilestonReward = nullptr, *GrayBtnMilestonReward = nullptr;
  bool hasClaimReward = false;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void BuildPanel();
  void AddReward(const std::string& key, const std::string& count);
  void DisableChoices();
  void GoToRestaurant();
  bool closing_ = false;
  bool levelUpPressed_ = false;
  bool milestonePressed_ = false;
  float progressWidth_ = 0.f;
};

}  // namespace mk
