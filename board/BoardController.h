#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "board/BoardModel.h"
#include "core/messaging/Message.h"
#include "core/timers/ITimer.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/PointerEvents.h"

namespace mk {

class GameBoardEnvironment;
class ItemController;

// One cell of the board, a scene object named "X_Y" under the cell container.
// It takes the pointer previews of a drag and the drop.
class ItemHolder final : public engine::Component,
                         public engine::ui::IPointerEnterHandler,
                         public engine::ui::IPointerExitHandler,
                         public engine::ui::IDropHandler {
 public:
  mk::Point Point;
  class BoardController* board = nullptr;

  void OnPointerEnter(engine::ui::PointerEventData& e) override;
  void OnPointerExit(engine::ui::PointerEventData& e) override;
  void OnDrop(engine::ui::PointerEventData& e) override;
};

// The merge board on the screen: it builds the 63 cells, keeps one item view
// per record of the model, turns pointer input into the model's actions and
// ticks the model once a second (merge hint every 5 ticks, save every 10).
class BoardController final : public engine::Component, public ITimer, public IMessageHandle {
 public:
  // Nine rows of 104 fit between the order cards with their level badge and the selected-item bar.
  static constexpr float kCellSize = 104.f;

  BoardController();
  ~BoardController() override;

  // Builds the board under `parent` (the screen's canvas) from the save.
  static BoardController* Build(engine::GameObject* parent, BoardParams params = BoardParams::Main());

  BoardModel& model() { return *model_; }
  engine::GameObject* itemHoldersContain = nullptr;
  // Dragging allowed; a tutorial may block it, and it opens again 0.5 s later (real time).
  bool GlobalMove() const { return globalMove_; }
  void SetGlobalMove(bool value);
  int CheckCanMergeTime = 10;
  int CheckCanSaveDataTime = 10;

  // Pointer input from the cells and item views.
  void OnItemClick(ItemController& item);
  void OnItemBeginDrag(ItemController& item, engine::Vec2 screen);
  void OnItemDrag(ItemController& item, engine::Vec2 screen);
  void OnItemEndDrag(ItemController& item);
  void OnCellHover(const mk::Point& p, bool entering);
  void OnCellDrop(const mk::Point& p);

  // Brings the views up to date with the records (at most once a frame).
  void MarkDirty() { dirty_ = true; }
  void Sync();
  ItemController* ViewOf(const std::string& instanceId);
  engine::GameObject* CellObject(const mk::Point& p);

  void OnTick() override;
  void OnAddTime(int sec) override;
  // Orders and other features change the board's records too: redraw after them.
  void Handle(const Message& message) override;

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

 private:
  void Bind(BoardParams params);
  void PlayEffects();
  void SaveNow();
  // The day's retention marks and the player's segment as user properties.
  void UpdateRetention();

  // The small board runs on its own clock.
  class MiniTick final : public MiniITimer {
   public:
    explicit MiniTick(BoardController& owner) : owner_(owner) {}
    void OnTick() override { owner_.OnTick(); }
    void OnAddTime(int sec) override { owner_.OnAddTime(sec); }

   private:
    BoardController& owner_;
  };
  MiniTick miniTick_{*this};
  std::unique_ptr<GameBoardEnvironment> env_;
  std::unique_ptr<BoardModel> model_;
  std::map<std::string, engine::Ref<ItemController>> views_;
  std::map<int, engine::GameObject*> cells_;
  std::optional<mk::Point> target_;
  std::string openingChestSeen_;
  bool dirty_ = true;
  bool subscribed_ = false;
  bool globalMove_ = true;
};

}  // namespace mk
