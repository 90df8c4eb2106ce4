#pragma once

#include <string>
#include <vector>

#include "core/data/KeyValue.h"
#include "core/messaging/Message.h"
#include "platform/Component.h"

namespace mk {

class NewTaskUIItemController;

// The row of order cards on the merge screen: one card per order the level
// queue offers, re-checked and re-sorted whenever the board changes.
class NewTaskUIController final : public engine::Component, public IMessageHandle {
 public:
  static constexpr const char* kCanvasName = "TaskCanvas";
  // Builds the row's canvas in the scene being loaded.
  static NewTaskUIController* Build();

  void SetUpData();
  void Handle(const Message& message) override;
  void RemoveSubcriber();
  void OnTaskQueueUpdated(const std::string& newTaskID);
  void CheckCanCompleteTask();
  // Every card re-checks the sale tags of its item cells.
  void CheckSaleItem();
  // Tweens the row back to its first card.
  void ScrollToStart();
  void CheckFinishAllTask();
  NewTaskUIItemController* GetNewTaskUIItemController(const std::string& ID) const;
  void RemoveCard(NewTaskUIItemController* card);
  // A card for each current daily order that has none; cards of orders that
  // left the list (a new day's draw) go.
  void ResetCurrentDailyTasks();
  void InitDailyTaskItem(const KeyValue& kv);

  engine::GameObject* TaskContainer = nullptr;
  engine::GameObject* BtnFinishAll = nullptr;
  std::vector<NewTaskUIItemController*> taskItemControllers;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void AddCard(const std::string& id);
  void FitCards();
  bool subscribed_ = false;
};

}  // namespace mk
