#pragma once

#include "core/data/KeyValue.h"
#include "core/data/TableRecords.h"
#include "core/timers/ITimer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/NewTaskUIItemController.h"

namespace mk {

// The card of a daily order: an order card with a countdown. It ticks with
// the one-second clock; at 30 seconds left the customer grows impatient, at 0
// the order is replaced by the next easier one of its group.
class DailytaskUIController final : public NewTaskUIItemController, public ITimer {
 public:
  static constexpr double kUnhappySeconds = 30;

  static DailytaskUIController* Create(engine::GameObject* parent, NewTaskUIController* row);

  void SetUpData(const KeyValue& entry);
  void CheckCanCompleteTask() override;
  void OnTick() override;
  // A time skip does not shorten a daily order.
  void OnAddTime(int) override {}
  double Remaining() const;
  // Opens the daily-order info popup.
  void OnBtnInfoClick();

  mk::DailyGameTask DailyGameTask;
  KeyValue kv;
  double timeStamp = 0;
  bool unHappy = false;
  engine::GameObject* Clock = nullptr;
  engine::ui::Text* txtTimeCountDown = nullptr;
  engine::ui::Image* imgProgressTimeCOuntDown = nullptr;
  engine::GameObject* BtnInfo = nullptr;

 protected:
  bool DoFinish() override;
  void OnDestroy() override;

 private:
  void ShowTime(double remaining);
  void Leave();
};

}  // namespace mk
