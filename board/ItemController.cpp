/*
 * Draws one board item from its record and hands pointer input to the board. Create takes a view
 * from the pool and Bind wipes what the last item left; nothing is drawn until the board calls
 * Show with the record. Show compares the record with what is already on screen and changes only
 * the differences, then leaves glows, pointers and the clock to ShowMarkers and the effects layer.
 * Extra child objects are made on first need and afterwards only hidden. Release empties the view
 * and returns it to the pool.
 */
#include "board/ItemController.h"

#include <cmath>

#include "board/BoardController.h"
#include "board/BoardRules.h"
#include "board/EffectItemController.h"
#include "core/registry/ResourceHelper.h"
#include "core/util/ToolHelper.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/pool/SmartPool.h"

namespace mk {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;

namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};
// How far the hint pushes the item at its furthest, in local units.
constexpr float kNudge = 18.f;
constexpr Color kBadgeInk = Color::FromRgb(0x5A3414);

// The hint's nudge over one 1.8 s cycle: out over 0.3 s, hold 0.3 s, back over 0.2 s, rest 1 s.
float NudgeAt(float t) {
  // Wraps the time into one cycle and returns 0 to 1. At 0.15 s the result is 0.5 on the way out,
  // at 0.7 s it is 0.5 on the way back, and 1.95 s wraps to 0.15 s.
  t = std::fmod(t, 1.8f);
  if (t < 0.3f) return t / 0.3f;
  if (t < 0.6f) return 1.f;
  if (t < 0.8f) return 1.f - (t - 0.6f) / 0.2f;
  return 0.f;
}

}  // namespace

void ItemController::RegisterTemplate() {
  // Create calls this every time, so only the first call registers anything.
  if (engine::Assets::HasTemplate(kTemplate)) return;
  engine::Assets::RegisterTemplate(kTemplate, [](engine::GameObject* parent) {
    auto* rt = ui::RectTransform::Create("Item", parent);
    rt->Place(kCentre, {0.f, 0.f}, {kSize, kSize});
    engine::GameObject* go = rt->gameObject();
    auto* item = go->AddComponent<ItemController>();
    item->canvasGroup = go->AddComponent<ui::CanvasGroup>();
    // The view's own image is the icon: one object fewer per item on every frame.
    item->Icon = go->AddComponent<ui::Image>();
    item->Icon->preserveAspect = true;
    return go;
  });
}

// Returns null when the pool gives no object or one without this component, so callers must check.
// The view is bound but still blank until Show runs.
ItemController* ItemController::Create(engine::GameObject* cell, BoardController& board,
                                       const std::string& instanceId) {
  RegisterTemplate();
  engine::GameObject* go = SmartPool::Instance()->Spawn(kTemplate, cell);
  auto* item = go ? go->GetComponent<ItemController>() : nullptr;
  if (!item) return nullptr;
  item->Bind(board, instanceId);
  return item;
}

// A view from the pool may have shown another item: back to a plain state.
void ItemController::Bind(BoardController& owner, const std::string& id) {
  // Comes first: a tween left from the last item would keep moving this view after the reset
  // below.
  engine::Tween::KillTarget(gameObject());
  instanceId = id;
  board = &owner;
  dragging = false;
  hint_ = {};
  hintTime_ = 0.f;
  // Forgetting what was shown makes the next Show set the sprite again, and makes ShowMarkers
  // treat the item as newly set up.
  iconShown_.clear();
  setUpFor_.clear();
  openMe_ = false;
  statusShown_ = ITEM_STATUS::NONE;
  canvasGroup->blocksRaycasts = true;
  SetCanMerge(false);
  // Children made for an earlier item are hidden and kept for reuse. RankTicket is not among them
  // because Show sets it on every call.
  if (ImgEffect) ImgEffect->gameObject()->SetActive(false);
  if (Selecting) Selecting->gameObject()->SetActive(false);
  if (Badge) Badge->gameObject()->SetActive(false);
  if (effects) effects->ResetForReuse();
  transform().SetLocalPosition({0.f, 0.f});
  transform().SetLocalScale({1.f, 1.f});
}

// The view must not be used by its old owner after this. With board cleared, pointer events that
// still arrive are ignored.
void ItemController::Release() {
  engine::Tween::KillTarget(gameObject());
  if (effects) effects->ResetForReuse();
  board = nullptr;
  instanceId.clear();
  SmartPool::Instance()->Despawn(gameObject());
}

// The overlay, frames and badge are made on first use: most items never need
// them, and every object costs the frame its share of layout and look-ups.
ui::Image* ItemController::Overlay() {
  if (!ImgEffect) {
    ImgEffect = ui::factory::MakeImage(gameObject(), "ImgEffect", engine::art::kInterfaceAtlas, "bubble",
                                       kCentre, {0.f, 0.f}, {kSize, kSize});
    // A new child lands on top of its siblings, so the effects layer is moved back to the end.
    if (effects) effects->gameObject()->SetAsLastSibling();  // markers and the clock stay above the overlay
  }
  return ImgEffect;
}

ui::Image* ItemController::SelectionFrame() {
  if (!Selecting) {
    Selecting = ui::factory::MakeImage(gameObject(), "Selecting", engine::art::kInterfaceAtlas,
                                       "frame_select", kCentre, {0.f, 0.f}, {kSize + 8.f, kSize + 8.f});
    // The frame covers the whole item and would otherwise catch the clicks and drags meant for it.
    Selecting->raycastTarget = false;
    if (effects) effects->gameObject()->SetAsLastSibling();
  }
  return Selecting;
}

ui::Text* ItemController::BadgeText() {
  if (!Badge) {
    Badge = ui::factory::MakeText(gameObject(), "Badge", "", 28.f, {0.f, 1.f}, {10.f, -6.f}, {116.f, 34.f},
                                  kBadgeInk);
    Badge->bold = true;
    Badge->alignment = ui::TextAnchor::UpperLeft;
  }
  return Badge;
}

// Can be called as often as the record or the time changes; countdowns only advance through these
// calls. A null kind is allowed and gives the item's own icon, with no producer or chest badge.
void ItemController::Show(const IngameItemData& record, const ItemDataBase* kind, bool selected,
                          const ItemViewContext& context) {
  const double now = context.now;
  gameObject()->SetName(record.ID);
  std::string iconId = record.ID;
  // A skeletal or malformed icon id falls back to the item's own drawn icon.
  if (kind && !kind->IconID.empty() && BoardRules::IsValidItemId(kind->IconID)) iconId = kind->IconID;
  // The sprite is looked up only when the icon really changes, since Show runs often.
  if (iconId != iconShown_) {
    Icon->SetSprite(engine::art::kItemAtlas, "icon_" + iconId);
    iconShown_ = iconId;
  }
  const auto status = record.ITEM_STATUS;
  const bool sealed = status == ITEM_STATUS::SEAL_CARTON || status == ITEM_STATUS::SEAL_TO_NONE;
  // A sealed item hides its icon but keeps taking the pointer.
  Icon->color = sealed                             ? Color{1.f, 1.f, 1.f, 0.f}
                : status == ITEM_STATUS::COBWEBBED ? Color{0.62f, 0.62f, 0.66f, 1.f}
                                                   : Color::White();
  // A plain item that never had an overlay does not get one made just to be hidden.
  if (status != ITEM_STATUS::NONE || ImgEffect)
    Overlay()->gameObject()->SetActive(status != ITEM_STATUS::NONE);
  // The picture is chosen only when the status changes. Bind resets statusShown_ to NONE, so the
  // first special status of a new item always gets here.
  if (status != ITEM_STATUS::NONE && status != statusShown_) {
    ImgEffect->raycastTarget = false;
    switch (status) {
      case ITEM_STATUS::DOUBLE_BUBBLE:
        ImgEffect->SetSprite(engine::art::kInterfaceAtlas, "bubble");
        break;
      case ITEM_STATUS::COBWEBBED:
        ImgEffect->SetSprite(engine::art::kInterfaceAtlas, "cobweb");
        break;
      default:
        ImgEffect->SetSprite(engine::art::kInterfaceAtlas, "carton");
        break;
    }
    // A seal that only gems open is darker than a carton a merge opens.
    ImgEffect->color = status == ITEM_STATUS::SEAL_TO_NONE ? Color{0.6f, 0.66f, 0.8f, 1.f} : Color::White();
  }
  statusShown_ = status;
  ShowMarkers(record, kind, context);
  // The frame is taken away during a drag and comes back with the next Show after it.
  const bool frame = selected && !dragging;
  if (frame || Selecting) SelectionFrame()->gameObject()->SetActive(frame);

  // The rank event's ticket: a small star in the lower right corner.
  const bool ticket = record.IsHaveItemRank && status == ITEM_STATUS::NONE;
  if (ticket && !RankTicket) {
    RankTicket = ui::factory::MakeImage(gameObject(), "RankTicket", engine::art::kInterfaceAtlas, "star_on",
                                        {1.f, 0.f}, {-22.f, 22.f}, {40.f, 40.f});
    RankTicket->raycastTarget = false;
  }
  if (RankTicket) RankTicket->gameObject()->SetActive(ticket);

  // The badge shows one thing at a time, and the first matching case wins: an opening chest's
  // countdown, the items left to drop, the refill countdown, then MAX.
  std::string badge;
  Color badgeColor = kBadgeInk;
  if (kind && status == ITEM_STATUS::NONE) {
    const bool producer = BoardRules::CanDropItem(*kind);
    // Time left is the period minus the time since the start, never below zero: a 600 s chest
    // started 150 s ago shows 450 s.
    if (kind->ItemType == 6 && record.UnlockStart == 1) {
      badge = ToolHelper::GetTextTime(std::max(0.0, kind->StackRecharge - (now - record.DropItemTimeStamp)),
                                      true);
    } else if ((producer || (kind->ItemType == 6 && record.UnlockStart == 2)) &&
               record.CurrentItemCandrop > 0) {
      badge = std::to_string(record.CurrentItemCandrop);
    } else if (producer && kind->StackRecharge > 0) {
      // Counts down within the current period, as several may have passed since the timestamp.
      // With a 100 s recharge and 250 s gone, 250 mod 100 is 50, so 50 s are left. At an exact
      // multiple it shows the full period again.
      const double left = kind->StackRecharge - std::fmod(std::max(0.0, now - record.DropItemTimeStamp),
                                                          static_cast<double>(kind->StackRecharge));
      badge = ToolHelper::GetTextTime(left, true);
      badgeColor = Color::FromRgb(0xB5471B);
    } else if (BoardRules::IsMaxLevel(kind) && kind->ItemType == 1) {
      badge = "MAX";
      badgeColor = Color::FromRgb(0x9A6A00);
    }
  } else if (status == ITEM_STATUS::DOUBLE_BUBBLE) {
    // Stops at zero; this only displays the time and does not end the bubble.
    badge = ToolHelper::GetTextTime(
        std::max(0.0, BoardRules::kBubbleLifeSeconds - (now - record.BubbleTimeStamp)), true);
  }
  // Without text and without an existing badge there is nothing to hide, so no text object is
  // made.
  if (badge.empty() && !Badge) return;
  BadgeText()->text = badge;
  Badge->color = badgeColor;
  Badge->gameObject()->SetActive(!badge.empty());
}

EffectItemController& ItemController::Effects() {
  if (!effects) effects = EffectItemController::Create(gameObject());
  return *effects;
}

void ItemController::SetCanMerge(bool on) {
  // Switching off must not create the layer, or every plain item would get one from Bind.
  if (on || effects) Effects().SetActiveItemEff(ITEM_EFFECT::effCanMerge, on);
}

// The producer's and the chest's markers, chosen from the record each time the
// view is shown; the effects layer only changes what differs.
void ItemController::ShowMarkers(const IngameItemData& record, const ItemDataBase* kind,
                                 const ItemViewContext& context) {
  using E = ITEM_EFFECT;
  // False when kind is null. Each use of kind below sits behind a flag that depends on this one,
  // so that order of tests must be kept.
  const bool plain = record.ITEM_STATUS == ITEM_STATUS::NONE && kind;
  const bool chest = plain && kind->ItemType == 6;
  const bool producer = plain && (BoardRules::CanDropItem(*kind) || (chest && record.UnlockStart == 2) ||
                                  (kind->ItemType == 9 && record.UnlockStart == 2));
  const bool drops = producer && record.CurrentItemCandrop > 0;
  const bool subDrops = plain && kind->SubType == 1 && record.CurrentSubTypeItemCandrop > 0;
  // Stock ready to drop may light one or both glows depending on the type: type 1 gets both, types
  // 2 and 4 only canDrop, types 6 and 7 only chestGlow.
  const bool chestGlow = drops && kind->ItemType != 2 && kind->ItemType != 4;
  const bool canDrop = drops && kind->ItemType != 6 && kind->ItemType != 7;
  const bool tapMe = drops && context.playerLevel <= kTapMeMaxLevel;
  // The main stock comes first; the sub-type glow shows only when that has run out.
  const bool subGlow = !drops && subDrops;
  const ResourceHelper* registry = ResourceHelper::Existing();
  const bool blue = plain && registry && registry->CanEffectItemHightLightBlue(kind->ID);
  // The recharge clock: an empty producer refilling, or a chest or timed item opening.
  const bool opening = plain && (kind->ItemType == 6 || kind->ItemType == 9) && record.UnlockStart == 1;
  // An empty producer counts as refilling only when it has no stacks left and a recharge time is
  // set.
  const bool refilling = producer && !drops && !subDrops && record.Stack <= 0 && kind->StackRecharge > 0;
  const bool clock = (opening || refilling) && kind->StackRecharge > 0;

  // The chest's can-open marker and its pointer. At set-up the pointer shows while the
  // order that teaches chests is open; a change of the opening slot shows it once it is done.
  const bool closedChest = chest && record.UnlockStart == 0 && !context.miniBoard;
  const bool canOpen = closedChest && !context.openingChest;
  // A new id or status counts as a set-up and takes precedence over a changed opening slot. If
  // neither happened, openMe_ keeps its value, so the pointer does not flicker between refreshes.
  if (setUpFor_ != record.ID || setUpStatus_ != record.ITEM_STATUS) {
    setUpFor_ = record.ID;
    setUpStatus_ = record.ITEM_STATUS;
    openMe_ = canOpen && !context.task0_1_12Done;
  } else if (context.openingSlotChanged) {
    openMe_ = canOpen && context.task0_1_12Done;
  }
  if (!closedChest) openMe_ = false;

  // No layer is made while there is nothing to show. Once it exists the code must go on, because
  // the calls below also switch old markers off.
  if (!effects && !(chestGlow || canDrop || tapMe || subGlow || blue || clock || canOpen)) return;
  EffectItemController& fx = Effects();
  fx.SetActiveItemEff(E::effChestCanDrop, chestGlow);
  fx.SetActiveItemEff(E::effCanDrop, canDrop);
  fx.SetActiveItemEff(E::goTapMe, tapMe);
  fx.SetActiveItemEff(E::effCanDropSub, subGlow);
  fx.SetActiveItemEff(E::effItemType4, blue);
  if (clock) {
    const double elapsed = std::max(0.0, context.now - record.DropItemTimeStamp);
    // The period is above zero here because clock requires it. With 30 s of 120 s gone the
    // fraction is 0.25; ShowClock caps it once the period is over.
    fx.ShowClock(static_cast<float>(elapsed / kind->StackRecharge), false);
  } else {
    fx.HideClock();
  }
  fx.SetActiveCanOpenChest(canOpen);
  // openMe_ can still be set when another chest takes the opening slot, so canOpen is tested as
  // well.
  fx.SetActiveItemEff(E::goOpenMe, openMe_ && canOpen);
}

void ItemController::Update() {
  if (hint_ == Vec2{} || dragging) {
    // Goes back to the centre once, when a hint ends. Doing it every frame would fight drags and
    // tweens that move the same view.
    if (hintTime_ > 0.f) transform().SetLocalPosition({0.f, 0.f});
    hintTime_ = 0.f;
    return;
  }
  hintTime_ += engine::Time::deltaTime();
  // The hint gives the direction: for {1, 0} at 0.15 s the item sits 18 * 0.5 = 9 units to the
  // right. The position is set from the centre, so it does not build up.
  transform().SetLocalPosition(hint_ * (kNudge * NudgeAt(hintTime_)));
}

void ItemController::OnPointerClick(ui::PointerEventData&) {
  if (board) board->OnItemClick(*this);
}
void ItemController::OnBeginDrag(ui::PointerEventData& e) {
  if (board) board->OnItemBeginDrag(*this, e.position);
}
void ItemController::OnDrag(ui::PointerEventData& e) {
  // OnBeginDrag does not set dragging itself. If the flag stays clear after the board has been
  // told, the rest of the gesture, including its end, is ignored.
  if (board && dragging) board->OnItemDrag(*this, e.position);
}
void ItemController::OnEndDrag(ui::PointerEventData&) {
  if (board && dragging) board->OnItemEndDrag(*this);
}

}  // namespace mk
