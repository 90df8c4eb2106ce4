#pragma once

#include <array>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace engine::ui {
class Image;
}

namespace mk {

// The effects an item can show, by their slot in the effects layer.
enum class ITEM_EFFECT : int {
  effChestCanDrop = 0,
  effCanMerge = 1,
  effSpawn = 2,
  effCanDropSub = 3,
  effCanDrop = 4,
  effUseTimeSkip = 5,
  effItemType4 = 6,
  goTapMe = 7,
  goOpenMe = 8,
  goFull = 9,
  goRecharging = 10,
};

// The effects layer of one item view: pooled effect objects in their slots,
// the chest's can-open marker and the recharge clock with its time-skip
// animation. Drawing and motion only; the item decides what shows.
class EffectItemController final : public engine::Component {
 public:
  static constexpr int kEffectCount = 11;
  // The clock's resting place, up and to the right of the icon's centre.
  static constexpr engine::Vec2 kClockRest{50.f, 50.f};

  static const char* EffectName(ITEM_EFFECT effect);
  // The pool's template address of an effect: "ItemsEffect/" and its name.
  static std::string TemplateAddress(ITEM_EFFECT effect);
  // Registers the effect templates with the asset registry (once).
  static void RegisterTemplates();

  // The layer, a child "EffectItemController" of the item view.
  static EffectItemController* Create(engine::GameObject* item);

  std::array<engine::Ref<engine::GameObject>, kEffectCount> ItemsEffect;
  engine::ui::Image* Clock = nullptr;      // the clock's face
  engine::ui::Image* ClockMask = nullptr;  // its radial fill
  engine::ui::Image* CanOpenChest = nullptr;
  bool ignoreChangeClock = false;  // a clock animation runs

  // Ignored while a clock animation runs.
  void SetActiveItemEff(ITEM_EFFECT effect, bool on);
  // The same change `seconds` later (scaled time), unless the layer was reset meanwhile.
  void SetDelayActiveItemEff(ITEM_EFFECT effect, bool on, float seconds);
  bool IsActive(ITEM_EFFECT effect) const;
  // Back to nothing shown; the full and recharging notes end by their own timers.
  void HideAllEffect();
  // Ends a running clock animation too: the view is taken for another record.
  void ResetForReuse();

  // The clock at `fraction` of its period (capped at 1); with `animate` the
  // time-skip animation runs and ends with `effCanDrop` when the clock is full.
  void ShowClock(float fraction, bool animate);
  void HideClock();
  bool ClockShows() const;
  float ClockFillAmount() const;

  void SetActiveCanOpenChest(bool on);
  bool CanOpenChestShows() const;

 protected:
  void Update() override;

 private:
  void MakeClock();
  void StepClockAnimation(float dt);

  int generation_ = 0;  // counts resets, so a delayed change of an earlier record is dropped
  float clockTime_ = 0.f;
  float clockFrom_ = 0.f, clockTo_ = 0.f;
  bool clockToFull_ = false;
};

// The motion of an effect object while it shows: a bob, a pulse or a one-off
// burst; parked (inactive) objects do not move.
class EffectMotion final : public engine::Component {
 public:
  enum class Kind { Bob, Pulse, Burst, Spin };
  Kind kind = Kind::Pulse;
  engine::Vec2 rest;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  float time_ = 0.f;
};

}  // namespace mk
