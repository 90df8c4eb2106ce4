#pragma once

#include <string>

#include "core/data/TableRecords.h"
#include "platform/Routine.h"
#include "ui/popup/BasePanel.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace mk {

// The detail of one task in the restaurant: what it needs, what it pays and,
// once the board holds its items, the claim that completes it.
class TaskDetailPanel final : public BasePanel {
 public:
  static constexpr const char* kObjectName = "TaskDetailCanvas";

  engine::ui::Text* unlockDescription = nullptr;
  engine::ui::Button* claimBtn = nullptr;
  engine::ui::Button* playBtn = nullptr;
  engine::ui::Button* closeBtn = nullptr;
  engine::GameObject* levelCondition = nullptr;
  engine::GameObject* conditions = nullptr;
  engine::GameObject* rewards = nullptr;
  GameTask task;

  static TaskDetailPanel* Spawn(const GameTask& task);
  static TaskDetailPanel* Current();
  void Init(const GameTask& t) { task = t; }
  void OnClickClaim();
  void OnClickPlay();
  void OnClickClose() override;
  void OnHide() override;

  // The claim's bookkeeping, without waits or popups: the items leave the saved
  // board, the task is done and the next waiting one moves up, its rewards are
  // paid, and the save is written. False, with nothing changed, when the board
  // no longer holds the items.
  static bool Claim(const GameTask& task);
  // The tutorial a claimed task starts next, or "".
  static std::string FollowUpTutorial(const std::string& taskId);

 private:
  void Build();
  engine::Routine ClaimRoutine();
};

}  // namespace mk
