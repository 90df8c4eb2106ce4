#pragma once

#include "ui/popup/BasePanel.h"

namespace mk {

// The daily-order info popup: how daily orders work. Its first close leads
// into the follow-up tutorial "tut_dailyTask_2".
class InfoDailyTaskController final : public BasePanel {
 public:
  static constexpr const char* kObjectName = "InfoDailyTask";
  static constexpr const char* kFollowUpTutorial = "tut_dailyTask_2";
  static constexpr float kCloseSeconds = 0.25f;

  static InfoDailyTaskController* Spawn();
  void OnClickClose() override { OnHide(); }
  void OnHide() override;
};

}  // namespace mk
