/*
 * Builds, shows and moves the effects drawn over one board item. Two parallel tables, indexed by
 * effect number, give each effect its name and look; a template per effect is registered from
 * them, and SetActiveItemEff spawns from and returns to the shared pool under that address. The
 * recharge clock is separate: ShowClock either sets its fill directly or starts an animation that
 * Update advances frame by frame. While that animation runs, ignoreChangeClock turns away changes
 * to the effects and the clock, so ResetForReuse has to clear it before hiding things.
 * EffectMotion, attached to each built effect, animates it independently.
 */
#include "board/EffectItemController.h"

#include <algorithm>
#include <cmath>

#include "board/BoardArt.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/pool/SmartPool.h"
#include "ui/popup/PopupView.h"

namespace mk {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};
// Indexed by the numeric value of ITEM_EFFECT, so the order here, in kLooks and in the enum must
// stay the same. The name is also part of the pool address.
constexpr const char* kNames[EffectItemController::kEffectCount] = {
    "effChestCanDrop", "effCanMerge", "effSpawn", "effCanDropSub", "effCanDrop",  "effUseTimeSkip",
    "effItemType4",    "goTapMe",     "goOpenMe", "goFull",        "goRecharging"};

// How each effect looks: a sprite of the interface atlas (or a note's text),
// where it sits on the item and how it moves.
struct Look {
  const char* sprite;
  const char* note;
  Vec2 position;
  Vec2 size;
  Color tint;
  EffectMotion::Kind motion;
};

// Same order as kNames. Each row sets either a sprite or a note and leaves the other null;
// BuildEffect tests the sprite first and reads the note only when the sprite is null.
const Look kLooks[EffectItemController::kEffectCount] = {
    {"eff_glow", nullptr, {0.f, 0.f}, {140.f, 140.f}, Color::White(), EffectMotion::Kind::Pulse},
    {"frame_select",
     nullptr,
     {0.f, 0.f},
     {144.f, 144.f},
     Color::FromRgb(0x7CFC6A),
     EffectMotion::Kind::Pulse},
    {"eff_spawn", nullptr, {0.f, 0.f}, {170.f, 170.f}, Color::White(), EffectMotion::Kind::Burst},
    {"eff_glow", nullptr, {0.f, 0.f}, {140.f, 140.f}, Color::FromRgb(0xB6FF9E), EffectMotion::Kind::Pulse},
    {"spark", nullptr, {44.f, 44.f}, {34.f, 34.f}, Color::White(), EffectMotion::Kind::Spin},
    {"eff_time_skip", nullptr, {0.f, 0.f}, {120.f, 120.f}, Color::White(), EffectMotion::Kind::Burst},
    {"eff_blue", nullptr, {0.f, 0.f}, {140.f, 140.f}, Color::White(), EffectMotion::Kind::Pulse},
    {"tap_me", nullptr, {18.f, 58.f}, {54.f, 72.f}, Color::White(), EffectMotion::Kind::Bob},
    {"open_me", nullptr, {0.f, 86.f}, {50.f, 58.f}, Color::White(), EffectMotion::Kind::Bob},
    {nullptr, "Board full", {0.f, 84.f}, {260.f, 44.f}, Color::FromRgb(0xFFF3C4), EffectMotion::Kind::Bob},
    {nullptr, "Recharging", {0.f, 84.f}, {260.f, 44.f}, Color::FromRgb(0xFFF3C4), EffectMotion::Kind::Bob},
};

// The words of a note effect in the current language.
std::string NoteText(std::string_view note) {
  // The English text in kLooks doubles as the key: changing it there without changing it here
  // would make the full note read as recharging.
  if (note == "Board full") return popup::Tr("txt_board_full", "Board full");
  return popup::Tr("txt_recharging", "Recharging");
}

GameObject* BuildEffect(int slot, GameObject* parent) {
  const Look& look = kLooks[slot];
  GameObject* go = nullptr;
  if (look.sprite) {
    auto* image = ui::factory::MakeImage(parent, kNames[slot], engine::art::kInterfaceAtlas, look.sprite,
                                         kCentre, look.position, look.size);
    image->color = look.tint;
    // Effects lie over the item, so they must not take the pointer events meant for it.
    image->raycastTarget = false;
    go = image->gameObject();
  } else {
    auto* text = ui::factory::MakeText(parent, kNames[slot], NoteText(look.note), 30.f, kCentre,
                                       look.position, look.size, look.tint);
    text->bold = true;
    text->alignment = ui::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    go = text->gameObject();
  }
  auto* motion = go->AddComponent<EffectMotion>();
  motion->kind = look.motion;
  // Kept on the component as well because Bob moves around it and SetActiveItemEff puts a
  // respawned object back to it.
  motion->rest = look.position;
  return go;
}

// Clock animation steps (seconds from its start): to the centre 0.2, grow to
// 2.8 over 0.3, shrink to 1.8 over 0.1 while the fill runs over 0.3, then back
// (0.2) or, when full, shrink away (0.2).
constexpr float kToCentre = 0.2f, kGrow = 0.5f, kShrink = 0.6f, kFill = 0.9f, kEnd = 1.1f;

// The clamp lets callers pass a time before or after their step: a negative t gives a, and a t
// above 1 gives b.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.f, 1.f); }

}  // namespace

const char* EffectItemController::EffectName(ITEM_EFFECT effect) { return kNames[static_cast<int>(effect)]; }

std::string EffectItemController::TemplateAddress(ITEM_EFFECT effect) {
  return std::string("ItemsEffect/") + EffectName(effect);
}

void EffectItemController::RegisterTemplates() {
  // One effect stands for the whole set, since the loop below registers them all together.
  if (engine::Assets::HasTemplate(TemplateAddress(ITEM_EFFECT::effChestCanDrop))) return;
  for (int slot = 0; slot < kEffectCount; ++slot) {
    // The slot is captured by value because the builder is kept and runs after the loop has ended.
    engine::Assets::RegisterTemplate(TemplateAddress(static_cast<ITEM_EFFECT>(slot)),
                                     [slot](GameObject* parent) { return BuildEffect(slot, parent); });
  }
}

EffectItemController* EffectItemController::Create(GameObject* item) {
  EnsureBoardArt();
  RegisterTemplates();
  auto* rt = ui::RectTransform::Create("EffectItemController", item);
  rt->Place(kCentre, {0.f, 0.f}, {128.f, 128.f});
  return rt->gameObject()->AddComponent<EffectItemController>();
}

// Asking for a state the slot already has changes nothing, so the item can call this on every
// refresh without restarting a running motion.
void EffectItemController::SetActiveItemEff(ITEM_EFFECT effect, bool on) {
  if (ignoreChangeClock) return;
  auto& slot = ItemsEffect[static_cast<std::size_t>(effect)];
  GameObject* live = slot.Get();
  if (on) {
    if (live) return;
    live = SmartPool::Instance()->Spawn(TemplateAddress(effect), gameObject());
    if (!live) return;
    live->SetName(EffectName(effect));
    // Pulse, Burst and Spin never write the position, so the effect's offset on the item has to be
    // set here.
    if (auto* motion = live->GetComponent<EffectMotion>()) live->transform().SetLocalPosition(motion->rest);
    slot = engine::Ref<GameObject>(live);
    return;
  }
  if (live) SmartPool::Instance()->Despawn(live);
  slot = engine::Ref<GameObject>();
}

// The generation is copied when the call is made and compared when it fires. Scheduled at
// generation 3, a change is dropped if ResetForReuse has since made it 4. A change that does fire
// still goes through SetActiveItemEff and is ignored during a clock animation.
void EffectItemController::SetDelayActiveItemEff(ITEM_EFFECT effect, bool on, float seconds) {
  engine::Ref<EffectItemController> self(this);
  const int generation = generation_;
  engine::Tween::DelayedCall(
      seconds,
      [self, effect, on, generation] {
        if (auto* layer = self.Get(); layer && layer->generation_ == generation)
          layer->SetActiveItemEff(effect, on);
      },
      false);
}

bool EffectItemController::IsActive(ITEM_EFFECT effect) const {
  const GameObject* live = ItemsEffect[static_cast<std::size_t>(effect)].Get();
  return live && live->activeSelf();
}

// During a clock animation only the chest marker is hidden, because HideClock and SetActiveItemEff
// both return at once.
void EffectItemController::HideAllEffect() {
  HideClock();
  SetActiveCanOpenChest(false);
  for (ITEM_EFFECT e : {ITEM_EFFECT::effChestCanDrop, ITEM_EFFECT::effCanMerge, ITEM_EFFECT::effItemType4,
                        ITEM_EFFECT::effSpawn, ITEM_EFFECT::effCanDropSub, ITEM_EFFECT::effCanDrop,
                        ITEM_EFFECT::effUseTimeSkip, ITEM_EFFECT::goTapMe, ITEM_EFFECT::goOpenMe}) {
    SetActiveItemEff(e, false);
  }
}

void EffectItemController::ResetForReuse() {
  ++generation_;
  // Must come before HideAllEffect, or the calls below would be ignored and the old item's effects
  // would stay.
  ignoreChangeClock = false;
  HideAllEffect();
  SetActiveItemEff(ITEM_EFFECT::goFull, false);
  SetActiveItemEff(ITEM_EFFECT::goRecharging, false);
  // An animation cut short leaves the dial moved and scaled, so its resting pose is restored for
  // the next item.
  if (Clock) {
    Clock->transform().SetLocalPosition(kClockRest);
    Clock->transform().SetLocalScale({1.f, 1.f});
  }
}

void EffectItemController::MakeClock() {
  if (Clock) return;
  // The dial is the parent so the animation moves and scales all three: a pale
  // dial, the fill of the time left over it, and the rim with the hands on top.
  Clock = ui::factory::MakeImage(gameObject(), "Clock", engine::art::kInterfaceAtlas, "clock_fill", kCentre,
                                 kClockRest, {56.f, 56.f});
  Clock->color = Color{0.93f, 0.93f, 0.96f, 1.f};
  Clock->raycastTarget = false;
  ClockMask = ui::factory::MakeImage(Clock->gameObject(), "ClockMask", engine::art::kInterfaceAtlas,
                                     "clock_fill", kCentre, {0.f, 0.f}, {56.f, 56.f});
  ClockMask->raycastTarget = false;
  ClockMask->type = ui::Image::Type::Filled;
  ClockMask->fillMethod = ui::Image::FillMethod::Radial360;
  ClockMask->fillOrigin = 2;  // from twelve o'clock
  auto* hands = ui::factory::MakeImage(Clock->gameObject(), "Hands", engine::art::kInterfaceAtlas, "clock",
                                       kCentre, {0.f, 0.f}, {56.f, 56.f});
  hands->raycastTarget = false;
}

// The fraction is time passed while the fill shows time left: 0.25 of the period gives a fill of
// 0.75. Only the upper end is capped, so callers must not pass a negative fraction.
void EffectItemController::ShowClock(float fraction, bool animate) {
  if (ignoreChangeClock) return;
  MakeClock();
  fraction = std::min(fraction, 1.f);
  Clock->gameObject()->SetActive(true);
  if (!animate) {
    ClockMask->fillAmount = 1.f - fraction;
    return;
  }
  ignoreChangeClock = true;
  clockTime_ = 0.f;
  // The animation starts from whatever fill is on screen, so the clock should already show the
  // state before the skip.
  clockFrom_ = ClockMask->fillAmount;
  clockTo_ = 1.f - fraction;
  clockToFull_ = fraction >= 1.f;
}

void EffectItemController::HideClock() {
  if (ignoreChangeClock || !Clock) return;
  Clock->gameObject()->SetActive(false);
}

bool EffectItemController::ClockShows() const { return Clock && Clock->gameObject()->activeSelf(); }
float EffectItemController::ClockFillAmount() const { return ClockMask ? ClockMask->fillAmount : 0.f; }

// Not held back by a running clock animation, unlike the pooled effects. Switching off a marker
// that was never made does not create it.
void EffectItemController::SetActiveCanOpenChest(bool on) {
  if (!CanOpenChest && !on) return;
  if (!CanOpenChest) {
    CanOpenChest = ui::factory::MakeImage(gameObject(), "CanOpenChest", engine::art::kInterfaceAtlas,
                                          "chest_can_open", kCentre, {-42.f, -42.f}, {44.f, 44.f});
    CanOpenChest->raycastTarget = false;
  }
  CanOpenChest->gameObject()->SetActive(on);
}

bool EffectItemController::CanOpenChestShows() const {
  return CanOpenChest && CanOpenChest->gameObject()->activeSelf();
}

void EffectItemController::Update() {
  if (ignoreChangeClock) StepClockAnimation(engine::Time::deltaTime());
}

// Works out the pose from the total time, not from the last frame. At 0.35 s the scale is halfway
// from 1 to 2.8, so 1.9. The fill holds its start value until 0.6 s; going from 0.8 to 0.2 it
// reads 0.5 at 0.75 s.
void EffectItemController::StepClockAnimation(float dt) {
  clockTime_ += dt;
  const float t = clockTime_;
  auto& clock = Clock->transform();
  clock.SetLocalPosition(t < kToCentre ? Vec2::Lerp(kClockRest, {0.f, 0.f}, t / kToCentre) : Vec2{0.f, 0.f});
  float scale = 1.f;
  if (t < kToCentre)
    scale = 1.f;
  else if (t < kGrow)
    scale = Lerp(1.f, 2.8f, (t - kToCentre) / (kGrow - kToCentre));
  else
    scale = Lerp(2.8f, 1.8f, (t - kGrow) / (kShrink - kGrow));
  ClockMask->fillAmount = Lerp(clockFrom_, clockTo_, (t - kShrink) / (kFill - kShrink));
  // The last step replaces the scale chosen above: a full clock shrinks to nothing at the centre,
  // any other returns to its resting place and size.
  if (t >= kFill) {
    const float k = (t - kFill) / (kEnd - kFill);
    if (clockToFull_) {
      scale = Lerp(1.8f, 0.f, k);
    } else {
      clock.SetLocalPosition(Vec2::Lerp({0.f, 0.f}, kClockRest, k));
      scale = Lerp(1.8f, 1.f, k);
    }
  }
  clock.SetLocalScale({scale, scale});
  if (t < kEnd) return;
  // A long frame can jump past the end, so the resting pose is set exactly. It also readies a
  // hidden full clock for its next showing.
  clock.SetLocalPosition(kClockRest);
  clock.SetLocalScale({1.f, 1.f});
  // Cleared before effCanDrop is switched on, because SetActiveItemEff does nothing while it is
  // set.
  ignoreChangeClock = false;
  if (clockToFull_) {
    Clock->gameObject()->SetActive(false);
    SetActiveItemEff(ITEM_EFFECT::effCanDrop, true);
  }
}

// --- motion ------------------------------------------------------------------------

void EffectMotion::OnEnable() {
  // Restarts the motion each time the object is enabled and applies a pose at once, so a reused
  // burst does not flash at its old size.
  time_ = 0.f;
  Update();
}

void EffectMotion::Update() {
  time_ += engine::Time::deltaTime();
  auto& t = transform();
  switch (kind) {
    case Kind::Bob:
      // Measured from rest rather than from the current position, so the bob cannot drift. It
      // swings 8 units each way, about once every 1.26 s.
      t.SetLocalPosition(rest + Vec2{0.f, 8.f * std::sin(time_ * 5.f)});
      break;
    case Kind::Pulse: {
      const float s = 1.f + 0.04f * std::sin(time_ * 4.f);
      t.SetLocalScale({s, s});
      break;
    }
    case Kind::Burst: {
      // Grows from 0.6 to 1.3 in half a second and then holds; the object stays until something
      // switches the effect off.
      const float s = 0.6f + 0.7f * std::min(time_ / 0.5f, 1.f);
      t.SetLocalScale({s, s});
      break;
    }
    case Kind::Spin:
      t.SetRotation(time_ * 90.f);
      break;
  }
}

}  // namespace mk
