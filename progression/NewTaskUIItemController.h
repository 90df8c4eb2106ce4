#pragma once

#include <string>
#include <vector>

#include "core/data/TableRecords.h"
#include "platform/Routine.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "progression/OrderFinisher.h"

namespace mk {

class DisplayItem;
class NewTaskUIController;

// One customer's order card above the board: the customer, the items asked
// with a tick per line the board meets, the rewards, and the finish button.
class NewTaskUIItemController : public engine::Component {
 public:
  // A card object under `parent`, named by the order's id.
  static NewTaskUIItemController* Create(engine::GameObject* parent, NewTaskUIController* row);

  void SetUpData(const GameTask& task);
  virtual void CheckCanCompleteTask();
  void OnBtnFinishClick();
  void OnBtnFastFinishClick();
  // The requirement cells drop or show their sale tags (after a visit to the shop).
  void CheckSaleItem();
  // What a requirement cell says of the count it asks for: "×2".
  static std::string CountText(int count);

  GameTask gameTask;
  int Score = 0;
  bool PreCheckFinish = false;
  bool isFinish = false;
  bool isDone = false;
  bool IsDailyTask = false;
  // How often the "ready" sound played (once per card at most).
  int soundsPlayed = 0;

  engine::GameObject* BtnFinish = nullptr;
  engine::GameObject* LightEffect = nullptr;
  engine::GameObject* BtnFastFinish = nullptr;
  engine::ui::Image* customer = nullptr;
  std::vector<DisplayItem*> TaskRequireItems;
  std::vector<engine::GameObject*> TaskRewardItems;

 protected:
  // The card's children on its own object; a derived card adds its own after.
  void Build(NewTaskUIController* row);
  // The completion after the press; false when the items left the board
  // meanwhile and the card waits for them again.
  virtual bool DoFinish();
  // Leaves the row and goes.
  void Finished();
  // The paid order's coins, gems and energy fly from the card to the top bar.
  void FlyRewards();

  NewTaskUIController* row_ = nullptr;
  OrderFinisher::Press press_;

 private:
  void ShowLines(const std::vector<bool>& met);
  void StartReadyHighlight();
  engine::Routine FinishAfterDelay();
};

}  // namespace mk
