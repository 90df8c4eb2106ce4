/*
 * Puts a BoardModel on screen and passes the player's touches and the clock's ticks to it. The
 * model holds the records and the rules; this side keeps one view per shown record, found by
 * instance id, and one object per cell, found by cell index. Most events change the model and mark
 * the board dirty, and LateUpdate then runs Sync, which matches views to records, before
 * PlayEffects, which animates them. Build creates the cells before Bind makes the model, Start
 * joins the clock and the message bus, and OnDestroy leaves them. Delayed calls hold a weak
 * reference, since the board may be gone when they fire.
 */
#include "board/BoardController.h"

#include <algorithm>

#include "board/BoardRules.h"
#include "board/EffectItemController.h"
#include "board/GameBoardEnvironment.h"
#include "board/ItemController.h"
#include "board/screen/Retention.h"
#include "core/config/FirebaseServiceController.h"
#include "core/messaging/MessageManager.h"
#include "core/registry/ResourceHelper.h"
#include "core/segment/PlayerClassifyController.h"
#include "core/store/DataController.h"
#include "core/timers/GlobalTimer.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/LocalClock.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/topbar/TopBarController.h"

namespace mk {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

// --- cells ----------------------------------------------------------------------

void ItemHolder::OnPointerEnter(ui::PointerEventData&) {
  // A cell has no rules of its own: it reports its grid point and the board decides.
  if (board) board->OnCellHover(Point, true);
}
void ItemHolder::OnPointerExit(ui::PointerEventData&) {
  if (board) board->OnCellHover(Point, false);
}
void ItemHolder::OnDrop(ui::PointerEventData&) {
  if (board) board->OnCellDrop(Point);
}

// --- building -------------------------------------------------------------------------

BoardController::BoardController() = default;
// Defined here, where the model and environment types are complete, as deleting them through their
// owning pointers requires.
BoardController::~BoardController() = default;

namespace {
// Down from the anchor, clear of the order cards.
constexpr float kBoardOffsetY = -8.f;
// The board's start waits for its items to be in place, then the auto-droppers' recheck waits its own beat.
constexpr float kOpeningDropSeconds = 0.1f + 0.05f;

// The top bar's earn effect for "Coin", "Gem", "Energy" or "UnlimitedEnergy",
// flying from a screen point; it updates the counters. Without a top bar the
// counters still learn of the change.
void SpawnEarnEffect(const std::string& currency, int amount, engine::Vec2 from) {
  auto* topBar = engine::SceneManager::FindObjectOfType<TopBarController>();
  if (!topBar) {
    if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::OnDataChange));
    return;
  }
  // With a top bar present, a name outside these four shows no effect.
  if (currency == "Coin")
    topBar->SpawnEarnGoldEffect(from, amount);
  else if (currency == "Gem")
    topBar->SpawnEarnRubyEffect(from, amount);
  else if (currency == "Energy")
    topBar->SpawnEarnEnergyEffect(from, amount);
  else if (currency == "UnlimitedEnergy")
    topBar->SpawnEarnUnlimitedEnergyEffect(from, amount);
}
}  // namespace

// Creates the frame, the cells and the component, then binds the model. Throughout the board, x is
// the row and y the column.
BoardController* BoardController::Build(GameObject* parent, BoardParams params) {
  auto* rt = ui::RectTransform::Create(params.mini ? "MiniBoard" : "Board", parent);
  rt->Stretch();
  GameObject* root = rt->gameObject();
  const float width = params.cols * kCellSize;
  const float height = params.rows * kCellSize;
  // The frame shares the holders' anchor and offset and is 48 larger, which leaves an even 24
  // margin on each side.
  auto* frame = ui::factory::MakeImage(root, "BoardFrame", engine::art::kInterfaceAtlas, "panel",
                                       {0.5f, 0.355f}, {0.f, kBoardOffsetY}, {width + 48.f, height + 48.f});
  frame->type = ui::Image::Type::Sliced;
  frame->raycastTarget = false;
  auto* holders = ui::RectTransform::Create("ItemHolders", root);
  holders->Place({0.5f, 0.355f}, {0.f, kBoardOffsetY}, {width, height});

  // The component has to exist before the cells, as each ItemHolder keeps a pointer to it.
  auto* board = root->AddComponent<BoardController>();
  board->itemHoldersContain = holders->gameObject();
  for (int x = 0; x < params.rows; ++x) {
    for (int y = 0; y < params.cols; ++y) {
      // Positions count from the grid's centre with row 0 on top. With 9 rows and 7 columns, cell
      // (0, 0) lies 3 cells left and 4 up, and cell (8, 6) lies 3 right and 4 down.
      const Vec2 at{(y - (params.cols - 1) / 2.f) * kCellSize, ((params.rows - 1) / 2.f - x) * kCellSize};
      const char* sprite = (x + y) % 2 == 0 ? "cell" : "cell_alt";
      auto* cell = ui::factory::MakeImage(holders->gameObject(), std::to_string(x) + "_" + std::to_string(y),
                                          engine::art::kInterfaceAtlas, sprite, {0.5f, 0.5f}, at,
                                          {kCellSize - 4.f, kCellSize - 4.f});
      auto* holder = cell->gameObject()->AddComponent<ItemHolder>();
      holder->Point = mk::Point(x, y);
      holder->board = board;
      // This key must agree with the model's Index, which CellObject uses for its lookup: with 7
      // columns, (2, 3) is 2 * 7 + 3 = 17.
      board->cells_[x * params.cols + y] = cell->gameObject();
    }
  }
  // Comes last because its Sync puts item views into the cells made above.
  board->Bind(params);
  return board;
}

namespace {
// The player record the data store holds now; a board bound before any load
// starts one that the load then replaces.
GameData& CurrentGameData() {
  // The reference is good until the store takes a new record, so callers fetch it again instead of
  // keeping it.
  DataController* store = DataController::Instance();
  if (!store->GetGameData()) {
    engine::Log::Error("board: no player data is loaded; the board starts empty");
    store->SetGameData(std::make_unique<GameData>());
  }
  return *store->GetGameData();
}

// The lists are pointers into the given record and live no longer than it does. The mini board has
// no queue and no inventory, hence its two null entries.
BoardLists ListsOf(GameData& data, bool mini) {
  if (mini) {
    return {&data.IIDOnBoard_Mini, nullptr, nullptr, &data.CurrentUnlockItemLevel_Mini,
            &data.ListInitItemIDs_Mini};
  }
  return {&data.IIDOnBoard, &data.ListItemInQueue, &data.IIDInInventory, &data.CurrentUnlockItemLevel,
          &data.ListInitItemIDs};
}
}  // namespace

void BoardController::Bind(BoardParams params) {
  // Called for its side effect: a player record must exist before the model is built on it.
  CurrentGameData();
  const bool mini = params.mini;
  // The model gets a function rather than the lists themselves, so each call finds the record the
  // store holds then. Stored pointers would dangle once a load replaces that record.
  BoardListsSource lists = [mini] { return ListsOf(CurrentGameData(), mini); };
  env_ = std::make_unique<GameBoardEnvironment>(params.mini);
  model_ = std::make_unique<BoardModel>(params, lists, *env_);
  model_->PrepareBoard();
  Sync();
  model_->TakeEffects();  // the saved board is simply there, nothing flies in
}

void BoardController::Start() {
  // Registered at start, once the scene that was left has gone with its registry.
  if (!model_->params().mini) ResourceHelper::Instance()->BoardController = gameObject();
  // The mini board runs on a timer of its own through miniTick_, while the main board subscribes
  // itself. subscribed_ notes that a timer was really there, so OnDestroy undoes only what was
  // done.
  if (model_->params().mini) {
    if (auto* clock = MiniGlobalTimer::Instance()) {
      clock->SubcribeITimer(&miniTick_);
      subscribed_ = true;
    }
  } else if (auto* clock = GlobalTimer::Instance()) {
    clock->SubcribeITimer(this);
    subscribed_ = true;
  }
  // Starting from the full interval holds back the first merge hint until that many ticks have
  // passed.
  CheckCanMergeTime = model_->params().checkCanMergeTime;
  UpdateRetention();
  // Auto-droppers that filled up while the board was away drop once it has settled in.
  engine::Ref<BoardController> self(this);
  // If the scene closes within these 0.15 s the reference comes back null and nothing happens.
  engine::Tween::DelayedCall(
      kOpeningDropSeconds,
      [self] {
        if (auto* board = self.Get()) {
          board->model().CheckSubTypeDrop();
          board->MarkDirty();
        }
      },
      false);
  if (auto* bus = MessageManager::Instance()) {
    bus->AddSubcriber(WexelMessageType::OnItemOnBoardChange, this);
    bus->AddSubcriber(WexelMessageType::OnDataChange, this);
  }
}

// The message's content doesn't matter, as Sync reads every record again. Marking instead of
// syncing here folds several messages in one frame into a single pass.
void BoardController::Handle(const Message&) { MarkDirty(); }

// Mirrors Start: the timer must be given the same pointer that was subscribed, miniTick_ for the
// mini board and this for the main one.
void BoardController::OnDestroy() {
  if (subscribed_ && model_->params().mini) {
    if (auto* clock = MiniGlobalTimer::Instance()) clock->UnSubcribeITimer(&miniTick_);
  } else if (auto* clock = GlobalTimer::Instance(); clock && subscribed_) {
    clock->UnSubcribeITimer(this);
  }
  if (auto* bus = MessageManager::Instance()) {
    bus->RemoveSubcriber(WexelMessageType::OnItemOnBoardChange, this);
    bus->RemoveSubcriber(WexelMessageType::OnDataChange, this);
  }
}

// The grid test comes first because an index alone can't tell a bad point: with 7 columns, (0, 7)
// would give 7, which is the cell (1, 0). Callers get null for a point off the grid.
GameObject* BoardController::CellObject(const mk::Point& p) {
  if (!model_->IsOnGrid(p)) return nullptr;
  auto it = cells_.find(model_->Index(p));
  return it == cells_.end() ? nullptr : it->second;
}

// Null means either an unknown id or a view whose object has been destroyed, so callers test the
// result.
ItemController* BoardController::ViewOf(const std::string& instanceId) {
  auto it = views_.find(instanceId);
  return it == views_.end() ? nullptr : it->second.Get();
}

// --- views ----------------------------------------------------------------------------

void BoardController::Sync() {
  // Cleared at the start so that a MarkDirty raised during this pass still brings another one next
  // frame.
  dirty_ = false;
  ItemViewContext context;
  context.now = env_->Now();
  context.playerLevel = env_->PlayerLevel();
  const std::string opening = env_->CurrentUnlockChest();
  context.openingChest = !opening.empty();
  // True for one pass only, when the opening chest differs from the one seen last time; the id is
  // stored right after. Going from no chest to a chest gives true, and the next Sync gives false.
  context.openingSlotChanged = opening != openingChestSeen_;
  openingChestSeen_ = opening;
  const ResourceHelper* registry = ResourceHelper::Existing();
  context.task0_1_12Done = registry && registry->IsDoneTask0_1_12;
  context.miniBoard = model_->params().mini;
  // Views still in use are gathered here. Whatever remains in views_ without a place in this map
  // has lost its record and is released below.
  std::map<std::string, engine::Ref<ItemController>> kept;
  for (const auto& record : model_->Records()) {
    GameObject* cell = CellObject(record.Point);
    // A record whose point is off the grid gets no view, and a view it had before is released.
    if (!cell) continue;
    ItemController* view = ViewOf(record.InstanceID);
    if (!view) view = ItemController::Create(cell, *this, record.InstanceID);
    if (!view) continue;
    // A dragged view hangs under the common holder, so its parent differs from its cell on
    // purpose; without the dragging test a tick would pull it from under the finger. Other moved
    // views glide to the centre of their new cell in 0.25 s.
    if (view->gameObject()->parent() != cell && !view->dragging) {
      view->gameObject()->SetParent(cell, true);
      engine::Tween::MoveLocal(view->gameObject()->transform(), {0.f, 0.f}, 0.25f);
    }
    view->Show(record, model_->Kind(record), record.InstanceID == model_->selected, context);
    kept[record.InstanceID] = view;
  }
  for (auto& [id, ref] : views_) {
    if (kept.count(id)) continue;
    if (ItemController* gone = ref.Get()) gone->Release();
  }
  views_ = std::move(kept);

  // The hinted pair nudges towards each other.
  for (auto& [id, ref] : views_) ref->SetHint({});
  // Both hinted ids must have a view; if either is missing, the hints cleared above stay cleared.
  ItemController* a = ViewOf(model_->icCanMerge1);
  ItemController* b = ViewOf(model_->icCanMerge2);
  if (a && b && model_->params().hintAnimation) {
    // Directions come from the parents' positions, since the items themselves may be in the middle
    // of a tween. For a pair side by side in a row, the left item gets (1, 0) and the right one
    // (-1, 0).
    const Vec2 pa = a->gameObject()->parent()->transform().position();
    const Vec2 pb = b->gameObject()->parent()->transform().position();
    const float length = Vec2::Distance(pa, pb);
    // Two views at the same spot have no direction between them, and dividing by their distance
    // would divide by zero.
    if (length > 1e-5f) {
      a->SetHint((pb - pa) / length);
      b->SetHint((pa - pb) / length);
    }
  }
}

namespace {
constexpr float kLandingSeconds = 0.3f;  // the pop-in of a new item
constexpr float kFlashSeconds = 0.5f;
constexpr float kNoteSeconds = 1.2f;

// Shows an effect for a moment; a second flash while one shows keeps the first timer.
void Flash(ItemController* view, ITEM_EFFECT effect, float seconds) {
  // An effect may name an item that has no view any more; there is nothing to show then.
  if (!view || view->Effects().IsActive(effect)) return;
  view->Effects().SetActiveItemEff(effect, true);
  view->Effects().SetDelayActiveItemEff(effect, false, seconds);
}
}  // namespace

// Empties the model's effect queue, so each effect plays once. It must follow Sync, which creates
// the views of new items; run earlier, their effects would find no view and be lost.
void BoardController::PlayEffects() {
  // Ids that spawned in this batch, so that a Pop queued later for the same item is skipped.
  std::vector<std::string> spawned;
  for (const BoardFx& fx : model_->TakeEffects()) {
    ItemController* view = ViewOf(fx.instanceId);
    switch (fx.kind) {
      case BoardFx::Kind::Spawn: {
        if (!view) break;
        spawned.push_back(fx.instanceId);
        auto& t = view->gameObject()->transform();
        // The item is placed on its source cell and then moves to local zero, the centre of its
        // own cell. With no source cell, or when the source is its own cell, it just grows in
        // place.
        if (GameObject* from = CellObject(fx.from); from && from != view->gameObject()->parent()) {
          t.SetPosition(from->transform().position());
          engine::Tween::MoveLocal(t, {0.f, 0.f}, 0.4f).SetEase(engine::Ease::OutQuad);
        }
        t.SetLocalScale({0.f, 0.f});
        // OutBack runs a little past full size before settling, which gives the bounce.
        engine::Tween::Scale(t, 1.f, 0.3f).SetEase(engine::Ease::OutBack);
        // A plain item lands with a burst once it has reached its cell.
        const IngameItemData* record = model_->Find(fx.instanceId);
        if (record && record->ITEM_STATUS == ITEM_STATUS::NONE) {
          // The burst goes on at 0.3 s, as the growth tween ends, and off at 0.8 s.
          view->Effects().SetDelayActiveItemEff(ITEM_EFFECT::effSpawn, true, kLandingSeconds);
          view->Effects().SetDelayActiveItemEff(ITEM_EFFECT::effSpawn, false,
                                                kLandingSeconds + kFlashSeconds);
        }
        break;
      }
      case BoardFx::Kind::Pop:
        // A new item already pops in; a second tween on its scale would fight the first.
        if (std::find(spawned.begin(), spawned.end(), fx.instanceId) != spawned.end()) break;
        if (view) engine::Tween::PunchScale(view->gameObject()->transform(), {0.2f, 0.2f}, 0.3f, 1);
        break;
      case BoardFx::Kind::Unlocked:
        Flash(view, ITEM_EFFECT::effSpawn, kFlashSeconds);
        break;
      case BoardFx::Kind::TimeSkip:
        Flash(view, ITEM_EFFECT::effUseTimeSkip, kFlashSeconds);
        break;
      case BoardFx::Kind::TimeAnimation:
        // The refill is already in the record: its ready markers wait for the clock to fill.
        if (!view) break;
        for (ITEM_EFFECT e : {ITEM_EFFECT::effChestCanDrop, ITEM_EFFECT::effCanDrop, ITEM_EFFECT::goTapMe}) {
          view->Effects().SetActiveItemEff(e, false);
        }
        view->Effects().ShowClock(1.f, true);
        break;
      case BoardFx::Kind::Full:
        Flash(view, ITEM_EFFECT::goFull, kNoteSeconds);
        break;
      case BoardFx::Kind::Recharging:
        Flash(view, ITEM_EFFECT::goRecharging, kNoteSeconds);
        break;
      case BoardFx::Kind::Earn: {
        GameObject* cell = CellObject(fx.from);
        // The start point is taken from the cell and not from a view, as the item that paid out
        // may already be gone.
        const Vec2 from = cell ? cell->transform().position() : Vec2{};
        SpawnEarnEffect(fx.currency, fx.amount, from);
        break;
      }
      default:
        break;
    }
  }
}

// Model changes and queued effects show up only when the board is dirty, so code that changes the
// model has to call MarkDirty as well.
void BoardController::LateUpdate() {
  model_->FlushDeferred();
  if (!dirty_) return;
  Sync();
  PlayEffects();
}

// --- input ------------------------------------------------------------------------------

void BoardController::OnItemClick(ItemController& item) {
  model_->Tap(item.instanceId);
  MarkDirty();
}

void BoardController::OnItemBeginDrag(ItemController& item, Vec2 screen) {
  const IngameItemData* record = model_->Find(item.instanceId);
  // A drag is refused while moving is blocked, when the record is gone or its status forbids
  // moving, and while another item is being dragged, so a second finger can't start its own.
  if (!globalMove_ || !record || !BoardRules::CanMove(record->ITEM_STATUS) || !model_->dragging.empty())
    return;
  model_->dragging = item.instanceId;
  // A target left from an earlier drag must not decide where this one lands.
  target_.reset();
  item.dragging = true;
  item.canvasGroup->blocksRaycasts = false;  // the cells under the finger take the pointer
  // The view leaves its cell for the holder that all cells share. Sync leaves it there while
  // dragging is set and afterwards brings it back to the cell its record names.
  item.gameObject()->SetParent(itemHoldersContain, true);
  item.gameObject()->transform().SetPosition(screen);
  if (item.Selecting) item.Selecting->gameObject()->SetActive(false);
}

void BoardController::OnItemDrag(ItemController& item, Vec2 screen) {
  if (globalMove_) item.gameObject()->transform().SetPosition(screen);
}

// False is a pause rather than a lasting switch: dragging comes back by itself after half a
// second.
void BoardController::SetGlobalMove(bool value) {
  globalMove_ = value;
  if (value) return;
  engine::Ref<BoardController> self(this);
  engine::Tween::DelayedCall(0.5f, [self] {
    if (auto* board = self.Get()) board->globalMove_ = true;
  });
}

// Runs both when the pointer enters a cell and when it leaves one, and does nothing unless an item
// is being dragged.
void BoardController::OnCellHover(const mk::Point& p, bool entering) {
  if (model_->dragging.empty()) return;
  // Leaving a cell doesn't clear the target. The last acceptable cell stays chosen, so a release
  // in the 4-unit gap between two cells still lands.
  if (model_->CanTarget(model_->dragging, p, false)) target_ = p;
  if (!model_->IsMergePreview(model_->dragging, p)) return;
  if (ItemController* dragged = ViewOf(model_->dragging)) dragged->SetCanMerge(entering);
  if (const IngameItemData* under = model_->At(p)) {
    if (ItemController* twin = ViewOf(under->InstanceID)) {
      // The item underneath grows by a tenth as a merge preview and goes back to normal size when
      // the pointer leaves.
      twin->gameObject()->transform().SetLocalScale(entering ? Vec2{1.1f, 1.1f} : Vec2{1.f, 1.f});
    }
  }
}

// Has to arrive before the item's end-drag event, which uses up target_. It replaces the target
// chosen while hovering; a cell that fails this test leaves that target as it was.
void BoardController::OnCellDrop(const mk::Point& p) {
  if (!model_->dragging.empty() && model_->CanTarget(model_->dragging, p, true)) target_ = p;
}

void BoardController::OnItemEndDrag(ItemController& item) {
  item.dragging = false;
  item.canvasGroup->blocksRaycasts = true;
  item.SetCanMerge(false);
  if (target_) {
    // The pointer can still be over the target cell at release, with no leave event to undo the
    // preview. The size is restored before Release, which may change what lies on that cell.
    if (const IngameItemData* under = model_->At(*target_)) {
      if (ItemController* twin = ViewOf(under->InstanceID))
        twin->gameObject()->transform().SetLocalScale({1.f, 1.f});
    }
  }
  // A release while dragging is blocked puts the item back on its cell.
  model_->Release(item.instanceId, globalMove_ ? target_ : std::nullopt);
  target_.reset();
  // Run at once instead of waiting for LateUpdate, so the released item heads for its cell
  // straight away.
  Sync();
  PlayEffects();
  engine::Ref<BoardController> self(this);
  engine::Tween::DelayedCall(
      0.05f,
      [self] {
        // Auto-droppers are checked again a moment after the release, since a move may have
        // changed which cells are free.
        if (auto* board = self.Get()) {
          board->model().CheckSubTypeDrop();
          board->MarkDirty();
        }
      },
      false);
}

// --- clock and saves ----------------------------------------------------------------------

void BoardController::UpdateRetention() {
  // Cut to the whole day on the local clock. Wrapping the same day count again keeps the local
  // date: 23:30 on 1 March stays 1 March, whatever the zone.
  const auto today = std::chrono::floor<std::chrono::days>(engine::LocalClock::Current().Now());
  // The prefix keeps the mini board's stored values apart from the main board's.
  Retention::Update(engine::PreferenceStore::Current(), model_->params().mini ? Retention::kMiniPrefix : "",
                    std::chrono::sys_days{today.time_since_epoch()},
                    PlayerClassifyController::GetPlayerClassifyLevel(),
                    [](std::string_view name, std::string_view value) {
                      // Without the config service the property is dropped and the rest of the
                      // update goes on.
                      if (auto* config = FirebaseServiceController::Existing())
                        config->SetUserProperty(name, value);
                    });
}

void BoardController::OnTick() {
  model_->OnTick();
  model_->FlushDeferred();
  // The counter keeps falling during a drag, so overdue work runs on the first tick after it ends.
  // With an interval of 5 the check is due on the fifth tick; if a drag covers ticks 5 to 7, it
  // runs on tick 8.
  if (--CheckCanMergeTime <= 0 && model_->dragging.empty()) {
    model_->CheckCanMerge();
    CheckCanMergeTime = model_->params().checkCanMergeTime;
    UpdateRetention();
  }
  // Timed saves wait for the end of a drag in the same way.
  if (--CheckCanSaveDataTime <= 0 && model_->dragging.empty()) {
    SaveNow();
    CheckCanSaveDataTime = model_->params().checkCanSaveDataTime;
  }
  // Marked on every tick because views are shown against the current time, which has moved on even
  // if no record changed.
  MarkDirty();
}

// Skipped time goes to the model in one step, not as that many ticks, so the hint and save
// counters don't advance.
void BoardController::OnAddTime(int sec) {
  model_->OnUseItemSpeedUp(sec);
  MarkDirty();
}

void BoardController::SaveNow() { env_->Save(); }

// Saves on the way out, not on return: a phone may end a paused app without a quit event. Unlike
// the timed save, this one doesn't wait for a drag to end.
void BoardController::OnApplicationPause(bool paused) {
  if (paused) SaveNow();
}
void BoardController::OnApplicationFocus(bool focused) {
  if (!focused) SaveNow();
}
void BoardController::OnApplicationQuit() { SaveNow(); }

}  // namespace mk
