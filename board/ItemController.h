#pragma once

#include <string>

#include "core/data/IngameItemData.h"
#include "core/data/ItemDataBase.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/PointerEvents.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui

namespace mk {

class BoardController;

// The view of one board item: its drawn icon, the status overlay (bubble,
// cobweb, carton), the selection frame, the producer's stock or countdown and
// the merge-hint nudge. It forwards taps and drags to the board.
class ItemController final : public engine::Component,
                             public engine::ui::IPointerClickHandler,
                             public engine::ui::IBeginDragHandler,
                             public engine::ui::IDragHandler,
                             public engine::ui::IEndDragHandler {
 public:
  static constexpr float kSize = 128.f;

  // Makes the view object under `cell`, named by the item id.
  static ItemController* Create(engine::GameObject* cell, BoardController& board, const std::string& instanceId);

  std::string instanceId;
  BoardController* board = nullptr;
  engine::ui::Image* Icon = nullptr;
  engine::ui::Image* ImgEffect = nullptr;
  engine::ui::Image* Selecting = nullptr;
  engine::ui::Image* CanMergeGlow = nullptr;
  engine::ui::Image* RankTicket = nullptr;
  engine::ui::Text* Badge = nullptr;
  engine::ui::CanvasGroup* canvasGroup = nullptr;
  bool dragging = false;

  // Shows the record as it is now.
  void Show(const IngameItemData& record, const ItemDataBase* kind, bool selected, double now);
  // The hint's nudge towards the partner (zero: none).
  void SetHint(engine::Vec2 direction) { hint_ = direction; }
  void SetCanMerge(bool on);

  void OnPointerClick(engine::ui::PointerEventData& e) override;
  void OnBeginDrag(engine::ui::PointerEventData& e) override;
  void OnDrag(engine::ui::PointerEventData& e) override;
  void OnEndDrag(engine::ui::PointerEventData& e) override;

 protected:
  void Update() override;

 private:
  engine::ui::Image* Overlay();
  engine::ui::Image* SelectionFrame();
  engine::ui::Text* BadgeText();

  std::string iconShown_;
  ITEM_STATUS statusShown_ = ITEM_STATUS::NONE;
  engine::Vec2 hint_;
  float hintTime_ = 0.f;
};

}  // namespace mk
