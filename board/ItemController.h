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
class EffectItemController;

// What an item view needs beyond its record to choose its markers.
struct ItemViewContext {
  double now = 0;
  int playerLevel = 1;
  bool openingChest = false;        // a chest of the board is opening
  bool task0_1_12Done = false;      // the order that teaches chests is done
  bool openingSlotChanged = false;  // a chest started or ended opening since the last look
  bool miniBoard = false;           // the event's board has no chest markers
};

// The view of one board item: its drawn icon, the status overlay (bubble,
// cobweb, carton), the selection frame, the producer's stock or countdown,
// its effects layer (markers, recharge clock) and the merge-hint nudge. It
// forwards taps and drags to the board. Views come from the object pool and
// go back to it when their item leaves the board.
class ItemController final : public engine::Component,
                             public engine::ui::IPointerClickHandler,
                             public engine::ui::IBeginDragHandler,
                             public engine::ui::IDragHandler,
                             public engine::ui::IEndDragHandler {
 public:
  static constexpr float kSize = 128.f;
  // The pool's template of an item view.
  static constexpr const char* kTemplate = "pfItem";
  // Producers point at themselves for new players up to this level.
  static constexpr int kTapMeMaxLevel = 5;

  static void RegisterTemplate();
  // Takes a view from the pool under `cell` for the item.
  static ItemController* Create(engine::GameObject* cell, BoardController& board,
                                const std::string& instanceId);
  // Hands the view back to the pool.
  void Release();

  std::string instanceId;
  BoardController* board = nullptr;
  engine::ui::Image* Icon = nullptr;
  engine::ui::Image* ImgEffect = nullptr;
  engine::ui::Image* Selecting = nullptr;
  engine::ui::Image* CanMergeGlow = nullptr;
  engine::ui::Image* RankTicket = nullptr;
  engine::ui::Text* Badge = nullptr;
  engine::ui::CanvasGroup* canvasGroup = nullptr;
  EffectItemController* effects = nullptr;  // made on first use: most items never show an effect
  EffectItemController& Effects();
  bool dragging = false;

  // Shows the record as it is now.
  void Show(const IngameItemData& record, const ItemDataBase* kind, bool selected,
            const ItemViewContext& context);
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
  void Bind(BoardController& board, const std::string& instanceId);
  void ShowMarkers(const IngameItemData& record, const ItemDataBase* kind, const ItemViewContext& context);

  std::string iconShown_;
  ITEM_STATUS statusShown_ = ITEM_STATUS::NONE;
  // The record id and status the markers were last set up for.
  std::string setUpFor_;
  ITEM_STATUS setUpStatus_ = ITEM_STATUS::NONE;
  bool openMe_ = false;
  engine::Vec2 hint_;
  float hintTime_ = 0.f;
};

}  // namespace mk
