#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/data/TableRecords.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "ui/popup/BasePanel.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace mk {

class TaskPanelController;

// The level waited for by a level task (types 4 and 5): the last requirement with key 2, else 0.
int TaskLevelRequired(const GameTask& task);
bool IsLevelTask(const GameTask& task);

// One task of the list: its title, the items it needs with the count the
// board holds (or the level it waits for), and "finish" or "go".
class TaskItemController final : public engine::Component {
 public:
  engine::ui::Text* taskTitle = nullptr;
  engine::ui::Text* txtTaskDes = nullptr;
  engine::ui::Button* BtnFinish = nullptr;
  engine::ui::Button* BtnGo = nullptr;
  engine::GameObject* goType1 = nullptr;
  engine::GameObject* goType4_5 = nullptr;
  engine::GameObject* Content = nullptr;
  GameTask gameTask;
  bool finishable = false;

  static TaskItemController* Create(engine::GameObject* parent);
  void SetUpData(const GameTask& task);
  bool IsCompleteTask() const;
  void OnBtnFinishClick();
  void OnBtnGoClick();
};

// The restaurant's list of the level's current tasks. A finishable row comes
// first; a type-4 task before everything.
class TaskPanelController final : public BasePanel {
 public:
  static constexpr const char* kObjectName = "TaskPanel";
  static constexpr float kRowHeight = 210.f;

  engine::GameObject* TaskContent = nullptr;
  std::vector<TaskItemController*> taskItemControllers;

  static TaskPanelController* Spawn();
  static TaskPanelController* Current();
  void SetUpData();
  TaskItemController* GetTaskItemController(const std::string& TaskID) const;
  void OnClickClose() override { OnHide(); }
  // Plays "Disappear" and goes 0.5 s later.
  void OnHide() override;

 private:
  void PlaceRows();
};

}  // namespace mk
