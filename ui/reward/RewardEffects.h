#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/data/KeyValue.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace engine::ui {
class Image;
}

namespace mk {

class DisplayItem;

// How one caller presents a granted list. The reward popup scatters its
// effects, sends currencies to an open shop's counters when there is one and
// shows energy items as energy tokens; the event panels use the defaults.
struct RewardEffectOptions {
  enum class ValueItems { skip, energyTokens };
  bool scatter = false;
  // The zero vector means the top bar's own counter.
  engine::Vec2 coinDestination{}, gemDestination{}, energyDestination{};
  ValueItems valueItems = ValueItems::skip;
};

// The fly effects of a reward list that was granted already: currencies to
// their counters, event currencies to their events, board items to the
// incoming queue (merge screen) or the play button (restaurant).
class RewardEffects {
 public:
  // World distance of one effect unit (scatter, offsets), in screen pixels.
  static constexpr float kUnit = 60.f;
  static constexpr int kMaxEnergyTokens = 10;

  static void SpawnRewardEffects(const std::vector<KeyValue>& rewards, engine::Vec2 origin,
                                 const RewardEffectOptions& options);
  // The events register their ticket and key effects (`to` absent: their own counter).
  using EventEffect = std::function<void(engine::Vec2 start, int value, std::optional<engine::Vec2> to)>;
  static EventEffect& TicketEffect();
  static EventEffect& KeyEndlessEffect();
  // One item token from `origin` to where items land.
  static engine::GameObject* FlyItemToken(const std::string& id, engine::Vec2 origin);
  // Where item tokens land: the queue button, the play button, else low on the left.
  static engine::Vec2 ItemTarget();
};

// A flying item picture; the caller moves and destroys it.
class ItemProp final : public engine::Component {
 public:
  std::string itemId;
  engine::ui::Image* icon = nullptr;
  static ItemProp* Spawn(engine::Vec2 spawnPos, const std::string& itemId);
};

// The order-reward token: pops up, drifts, flies to a target and calls back on arrival.
class ItemDoneTaskController final : public engine::Component {
 public:
  static constexpr float kLegSeconds = 0.75f;
  DisplayItem* cell = nullptr;
  static ItemDoneTaskController* Spawn(engine::Vec2 at);
  void SetUpData(const std::string& ItemID, engine::GameObject* FunitureTarget, std::function<void()> callback,
                 bool ajustSpawnPos);
  static std::string IconName(const std::string& ItemID);
};

}  // namespace mk
