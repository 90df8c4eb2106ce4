#pragma once

#include <string>

#include "core/data/IngameItemData.h"
#include "core/services/Service.h"

namespace mk {

// What the data store needs of the board screen (owned by board).
class BoardScreenService {
 public:
  static constexpr const char* kServiceName = "BoardScreenService (board)";
  virtual ~BoardScreenService() = default;

  // Whether the main board is showing.
  virtual bool HasMainBoardScreen() = 0;
  // ItemInQueueController.InitInQueueItem: rebuilds the incoming-queue view.
  virtual void InitInQueueItem() = 0;
  // The selected-item bar forgets an instance that an order took.
  virtual void CheckResetWhenDestroyItemFinishTask(const std::string& instanceId) = 0;
  // Destroys an item an order took: on the board showing it, else the record
  // leaves the save's list and OnItemOnBoardChange is sent.
  virtual void DestroyItem(const IngameItemData& item) = 0;
  // The selected-item bar shows `record` (null: the bar is cleared).
  virtual void ShowInfo(const IngameItemData* record) = 0;
  // Closes the inventory popup when it is open.
  virtual void HideInventory() = 0;
};

}  // namespace mk
