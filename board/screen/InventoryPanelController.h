#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/PointerEvents.h"
#include "ui/popup/BasePanel.h"

namespace engine::ui {
class Text;
}

namespace mk {

class BoardController;

// The inventory button under the board: an item dropped on it is stored, a
// tap opens the inventory panel; its text shows stored/slots.
class InventoryHolder final : public engine::Component,
                              public engine::ui::IDropHandler,
                              public engine::ui::IPointerClickHandler {
 public:
  static constexpr const char* kName = "BtnInventory";
  static InventoryHolder* Build(engine::GameObject* parent, BoardController& board);
  static InventoryHolder* Current();

  bool CanClick = true;
  engine::ui::Text* text = nullptr;
  engine::GameObject* effect = nullptr;

  void UpdateText();
  void OnDrop(engine::ui::PointerEventData& e) override;
  void OnPointerClick(engine::ui::PointerEventData& e) override;
  BoardController* board() { return board_.Get(); }

 protected:
  void Start() override { UpdateText(); }

 private:
  engine::Ref<BoardController> board_;
};

// The inventory popup: one view per stored item, an empty view per free
// slot and a last cell that sells one more slot for gems.
class InventoryPanelController final : public BasePanel {
 public:
  static constexpr const char* kObjectName = "InventoryPanel";
  static InventoryPanelController* Spawn();

  int BuySlotCost = 0;
  engine::GameObject* TaskContent = nullptr;
  engine::ui::Text* textNoti = nullptr;

  void SetUpData();
  bool OnItemClick(const std::string& instanceId);
  void OnBuySlot();
  void OnHide() override;
};

}  // namespace mk
