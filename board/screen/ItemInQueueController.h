#pragma once

#include "core/data/IngameItemData.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace mk {

class BoardController;

// The button of the incoming queue on the merge screen: it shows the first
// waiting item with the number of waiting items, and a tap places that item
// on a random free cell of the board. It lives under the hub's queue holder.
class ItemInQueueController final : public engine::Component {
 public:
  static constexpr const char* kName = "ItemInQueue";

  // Shows, makes or refreshes the button for the current queue.
  static void InitInQueueItem();
  static ItemInQueueController* Current();

  IngameItemData iid;
  engine::ui::Text* txtNumber = nullptr;
  engine::GameObject* notification = nullptr;
  engine::ui::Image* icon = nullptr;

  void SetUpData(const IngameItemData& record);
  void UpDateNumber();
  void OnClick();

 protected:
  void OnDestroy() override;
};

}  // namespace mk
