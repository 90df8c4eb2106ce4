#pragma once

#include <string>
#include <vector>

#include "core/messaging/MessageManager.h"
#include "core/store/StoreFixture.h"
#include "platform/GameObject.h"
#include "progression/TaskQueueManagerSimple.h"

namespace mk::testing {

// Records the bus messages of the types it is told to watch.
class MessageLog final : public engine::Component, public IMessageHandle {
 public:
  void Watch(WexelMessageType type) { MessageManager::Instance()->AddSubcriber(type, this); }
  void Handle(const Message& message) override { messages.push_back(message); }
  int Count(WexelMessageType type) const {
    int n = 0;
    for (const auto& m : messages) n += m.type == type ? 1 : 0;
    return n;
  }
  // The last message of `type`; fails the test when there is none.
  const Message& Last(WexelMessageType type) const {
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
      if (it->type == type) return *it;
    }
    ADD_FAILURE() << "no message of type " << static_cast<int>(type);
    static const Message none(type);
    return none;
  }
  std::vector<Message> messages;
};

// A loaded new game with the bus, plus helpers to make levels, orders and
// board items of the test's own.
class ProgressionFixture : public StoreFixture {
 public:
  ProgressionFixture() { Boot(); }

  // A fresh run over the same data folder and preferences.
  void Restart() {
    OpenPrefs();
    Boot();
  }

  void Boot() {
    data_ = &NewStore();
    engine::GameObject::Create("MessageManager")->AddComponent<MessageManager>();
    data_->PrepareGameData();
    if (beforeLoad_) beforeLoad_();
    data_->LoadLocalData();
    log_ = engine::GameObject::Create("MessageLog")->AddComponent<MessageLog>();
    log_->Watch(WexelMessageType::OnTaskQueueUpdated);
    log_->Watch(WexelMessageType::OnItemOnBoardChange);
    log_->Watch(WexelMessageType::OnDataChange);
    log_->Watch(WexelMessageType::ActiveSelectSkin);
  }

  DataController& data() { return *data_; }
  TaskQueueManagerSimple& queues() { return *TaskQueueManagerSimple::Instance(); }

  // Level `level` with orders "0_<level>_1".. each asking for one `item` unless told otherwise.
  void AddLevel(int level, int orders, const std::string& item = "2_1_1") {
    data_->GetPlayerLevelData(1);  // the built-in levels first
    PlayerLevelData pld;
    pld.Level = level;
    pld.FunitureID = "1_100_1";
    for (int i = 1; i <= orders; ++i) {
      GameTask task;
      task.TaskID = TaskId(level, i);
      task.TaskType = 1;
      task.CompleteCondition = {{item, "1"}};
      task.Rewards = {{"Coin", "5"}};
      data_->ListGameTasks.push_back(task);
      pld.TaskRequire.push_back(task.TaskID);
    }
    std::erase_if(data_->PlayerLevelDatas, [&](const PlayerLevelData& p) { return p.Level == level; });
    data_->PlayerLevelDatas.push_back(pld);
  }
  static std::string TaskId(int level, int n) {
    return "0_" + std::to_string(level) + "_" + std::to_string(n);
  }

  void PutOnBoard(const std::string& id, int count = 1, ITEM_STATUS status = ITEM_STATUS::NONE) {
    for (int i = 0; i < count; ++i) {
      IngameItemData item;
      item.ID = id;
      item.InstanceID = id + "#" + std::to_string(nextInstance_++);
      item.ITEM_STATUS = status;
      item.Point = {nextInstance_ % 9, nextInstance_ % 7};
      data_->gameData->IIDOnBoard.push_back(item);
    }
  }

  // Runs in each boot between the tables and the save (levels of the test's own).
  std::function<void()> beforeLoad_;
  DataController* data_ = nullptr;
  MessageLog* log_ = nullptr;
  int nextInstance_ = 0;
};

}  // namespace mk::testing
