/*
 * Shows a list of granted rewards as flying pictures. SpawnRewardEffects sorts each entry by its
 * key: currencies go to the top bar, event currencies to an effect an event has registered, and
 * board items to FlyItemToken, which spawns an ItemProp and moves it to ItemTarget.
 * ItemDoneTaskController is a separate token, which has to be spawned first and then set in motion
 * with SetUpData. Both kinds of token hang on the hub's effect layer, so without a hub or its
 * layer the spawn functions return null.
 */
#include "ui/reward/RewardEffects.h"

#include "core/registry/ResourceHelper.h"
#include "core/services/BoardServices.h"
#include "core/store/DataController.h"
#include "platform/Application.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "platform/TweenSequence.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiFactory.h"
#include "ui/cell/DisplayItem.h"
#include "ui/hub/UIController.h"
#include "ui/topbar/TopBarController.h"

namespace mk {
namespace {

namespace ui = engine::ui::factory;
using engine::Vec2;

bool IsZero(Vec2 v) { return v.x == 0.f && v.y == 0.f; }

// Shifts each axis by up to one unit either way: with kUnit at 60, an origin of (500, 800) ends up
// within 440..560 and 740..860.
Vec2 Scatter(Vec2 origin, bool scatter) {
  if (!scatter) return origin;
  return origin +
         Vec2{engine::Random::Range(-1.f, 1.f), engine::Random::Range(-1.f, 1.f)} * RewardEffects::kUnit;
}

engine::GameObject* Layer() {
  auto* hub = UIController::Current();
  return hub ? hub->EffectLayer() : nullptr;
}

// "type_kind_level" read from the id text.
bool SplitId(const std::string& id, int& typeId, int& level) {
  // Two underscores are needed: with a single one, find and rfind meet at the same place and the
  // id is refused. "202_5_3" gives type 202 and level 3; the middle part is not read.
  const auto first = id.find('_');
  const auto last = id.rfind('_');
  if (first == std::string::npos || last == first) return false;
  // stoi throws when a part has no leading number or does not fit an int. typeId may be written by
  // then, so the outputs count only when the result is true.
  try {
    typeId = std::stoi(id.substr(0, first));
    level = std::stoi(id.substr(last + 1));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace

// Returned by reference so that an event can assign its effect. Until then the function is empty
// and tests false, which SpawnRewardEffects checks before it calls.
RewardEffects::EventEffect& RewardEffects::TicketEffect() {
  static EventEffect effect;
  return effect;
}
RewardEffects::EventEffect& RewardEffects::KeyEndlessEffect() {
  static EventEffect effect;
  return effect;
}

// On the merge screen a missing queue button still leads to the play button before the fixed point
// is used. On a 1080 by 1920 screen that point is (162, 192).
Vec2 RewardEffects::ItemTarget() {
  auto* hub = UIController::Current();
  if (hub && hub->isMergeScreen) {
    if (auto* queue = hub->tfInQueue.Get()) return queue->transform().position();
  }
  if (hub) {
    if (auto* play = hub->goBtnPlay.Get()) return play->transform().position();
  }
  const Vec2 screen = engine::ui::Screen::size();
  return {screen.x * 0.15f, screen.y * 0.1f};
}

void RewardEffects::SpawnRewardEffects(const std::vector<KeyValue>& rewards, Vec2 origin,
                                       const RewardEffectOptions& options) {
  auto* bar = TopBarController::Current();
  // Counted over the whole list, not per entry: two entries of 6 energy items give 6 tokens and
  // then 4.
  int energyTokens = 0;
  for (const auto& reward : rewards) {
    const std::string& key = reward.Key;
    int value = 0;
    // An amount that cannot be read drops this entry alone; the loop goes on with the next one.
    try {
      value = reward.GetValueToInt();
    } catch (const std::exception&) {
      continue;
    }
    if (key == "UprgadeEnergy" || key == "NewCustomer" || value <= 0) continue;
    const Vec2 start = Scatter(origin, options.scatter);
    if (key == "Coin") {
      // Without a top bar the currencies are passed over, while event currencies and board items
      // in the same list can still fly.
      if (!bar) continue;
      IsZero(options.coinDestination) ? bar->SpawnEarnGoldEffect(start, value)
                                      : bar->SpawnEarnGoldEffect(start, options.coinDestination, value);
    } else if (key == "Gem") {
      if (!bar) continue;
      IsZero(options.gemDestination) ? bar->SpawnEarnRubyEffect(start, value)
                                     : bar->SpawnEarnRubyEffect(start, options.gemDestination, value);
    } else if (key == "Energy") {
      if (!bar) continue;
      IsZero(options.energyDestination) ? bar->SpawnEarnEnergyEffect(start, value)
                                        : bar->SpawnEarnEnergyEffect(start, options.energyDestination, value);
    } else if (key == "MiniTicket") {
      // Tickets share the energy destination. A zero vector is turned into nullopt here, because
      // the event effects mark "no target" that way.
      if (TicketEffect()) {
        TicketEffect()(
            start, value,
            IsZero(options.energyDestination) ? std::nullopt : std::optional(options.energyDestination));
      }
    } else if (key == "KeyEndless") {
      if (KeyEndlessEffect()) KeyEndlessEffect()(start, value, std::nullopt);
    } else if (key.find("210") != std::string::npos) {
      // This branch takes a key with "210" anywhere in it and stands before the item lookup, so
      // such a key gives one effect with the whole value instead of one token per piece.
      if (!bar) continue;
      IsZero(options.energyDestination)
          ? bar->SpawnEarnUnlimitedEnergyEffect(start, value)
          : bar->SpawnEarnUnlimitedEnergyEffect(start, options.energyDestination, value);
    } else {
      int typeId = 0, level = 0;
      auto* data = DataController::Existing();
      // A key that is no item of the table flies nothing.
      if (!SplitId(key, typeId, level) || !data || !data->GetItemDataBase(key)) continue;
      // Under `skip` none of these three types flies. Under `energyTokens` only 202 becomes an
      // energy effect; 204 and 206 fly as ordinary item tokens.
      const bool valueItem = typeId == 202 || typeId == 204 || typeId == 206;
      if (options.valueItems == RewardEffectOptions::ValueItems::skip && valueItem) continue;
      // One token per piece, started from the plain origin: FlyItemToken adds its own random
      // drift, so the scattered start would spread item tokens twice.
      for (int n = 0; n < value; ++n) {
        if (typeId == 202) {
          if (!bar || energyTokens >= kMaxEnergyTokens) continue;
          ++energyTokens;
          const int amount = ResourceHelper::ValueAt(ResourceHelper::Instance()->EnergyItem, level);
          IsZero(options.energyDestination)
              ? bar->SpawnEarnEnergyEffect(origin, amount)
              : bar->SpawnEarnEnergyEffect(origin, options.energyDestination, amount);
        } else {
          FlyItemToken(key, origin);
        }
      }
    }
  }
}

engine::GameObject* RewardEffects::FlyItemToken(const std::string& id, Vec2 origin) {
  auto* prop = ItemProp::Spawn(origin, id);
  if (!prop) return nullptr;
  auto& t = prop->transform();
  const Vec2 drift =
      origin + Vec2{engine::Random::Range(-1.f, 1.f), engine::Random::Range(-1.f, 1.f)} * kUnit;
  // The times belong together: a drift of 0.5 s, then a flight of 1 s delayed by the same 0.5 s,
  // and the object destroyed at 1.5 s, just as it lands. A longer leg without a later Destroy
  // would cut the flight short. The landing point is read once here and not followed afterwards.
  engine::Tween::Move(t, drift, 0.5f).SetEase(engine::Ease::InBack).SetUpdate(false);
  engine::Tween::Move(t, ItemTarget(), 1.f).SetDelay(0.5f).SetEase(engine::Ease::InBack).SetUpdate(false);
  engine::Tween::Scale(t, 0.5f, 1.f).SetDelay(0.5f).SetEase(engine::Ease::OutStrong).SetUpdate(false);
  engine::Destroy(prop->gameObject(), 1.5f);
  auto* hub = UIController::Current();
  if (hub && hub->isMergeScreen) {
    Service<BoardScreenService>::Get().InitInQueueItem();
  }
  return prop->gameObject();
}

ItemProp* ItemProp::Spawn(Vec2 spawnPos, const std::string& itemId) {
  auto* layer = Layer();
  if (!layer) return nullptr;
  auto* image = ui::MakeImage(layer, "ItemProp", engine::art::kItemAtlas, "icon_" + itemId, {0.5f, 0.5f}, {},
                              {120.f, 120.f});
  // The picture crosses buttons on its way and must not catch the presses meant for them.
  image->raycastTarget = false;
  image->preserveAspect = true;
  image->transform().SetPosition(spawnPos);
  auto* prop = image->gameObject()->AddComponent<ItemProp>();
  prop->itemId = itemId;
  prop->icon = image;
  return prop;
}

ItemDoneTaskController* ItemDoneTaskController::Spawn(Vec2 at) {
  auto* layer = Layer();
  if (!layer) return nullptr;
  auto* rt = engine::ui::RectTransform::Create("ItemDoneTask", layer);
  rt->Place({0.5f, 0.5f}, {}, {120.f, 120.f});
  rt->transform().SetPosition(at);
  auto* token = rt->gameObject()->AddComponent<ItemDoneTaskController>();
  token->cell = DisplayItem::Create(rt->gameObject(), "Cell", {120.f, 120.f}, false);
  if (token->cell->backGround) token->cell->backGround->color = engine::Color::Clear();
  return token;
}

std::string ItemDoneTaskController::IconName(const std::string& ItemID) {
  // Coin is the one real exception, as its picture is "icon_gold"; the other named ids give the
  // same result as the general rule at the end.
  if (ItemID == "Coin") return "icon_gold";
  if (ItemID == "Gem") return "icon_Gem";
  if (ItemID == "Energy") return "icon_Energy";
  if (ItemID == "Exp") return "icon_Exp";
  return "icon_" + ItemID;
}

void ItemDoneTaskController::SetUpData(const std::string& ItemID, engine::GameObject* FunitureTarget,
                                       std::function<void()> callback, bool ajustSpawnPos) {
  if (cell) cell->SetUpData(IconName(ItemID), ItemID, "", false);
  auto& t = transform();
  // The normal scale has to be read before it is zeroed, since the pop grows to 1.2 times this
  // size in 0.3 s and settles back to it in 0.2 s.
  const Vec2 s = t.localScale();
  t.SetLocalScale({0.f, 0.f});
  engine::Tween::Scale(t, s * 1.2f, 0.3f).SetEase(engine::Ease::OutQuad).SetUpdate(false);
  engine::Tween::Scale(t, s, 0.2f).SetDelay(0.3f).SetEase(engine::Ease::OutQuad).SetUpdate(false);
  Vec2 offset{};
  if (ajustSpawnPos) {
    // Drifts only to the left and upwards in value: x by -90..0 and y by 0..90 pixels.
    offset = Vec2{engine::Random::Range(-1.5f, 0.f), engine::Random::Range(0.f, 1.5f)} * RewardEffects::kUnit;
  }
  // Token and target may both be destroyed during the first leg, so the lambdas hold Refs and a
  // fallback point taken now. If the token is gone when that leg ends, the second leg is not
  // started and the callback does not run.
  engine::Ref<engine::GameObject> self(gameObject());
  engine::Ref<engine::GameObject> target(FunitureTarget);
  const Vec2 fallback = RewardEffects::ItemTarget();
  engine::Tween::Move(t, t.position() + offset, kLegSeconds)
      .SetEase(engine::Ease::InOutQuad)
      .SetUpdate(false)
      .OnComplete([self, target, fallback, callback] {
        auto* go = self.Get();
        if (!go) return;
        // The target's place at this moment: it may have moved meanwhile.
        const Vec2 end = target.Get() ? target.Get()->transform().position() : fallback;
        engine::Tween::Move(go->transform(), end, kLegSeconds)
            .SetEase(engine::Ease::InOutQuad)
            .SetUpdate(false)
            .OnComplete([self, callback] {
              // The callback comes first, while the token has not yet been destroyed by this step;
              // with two legs of 0.75 s that is 1.5 s after the start.
              if (callback) callback();
              if (auto* g = self.Get()) engine::Destroy(g);
            });
      });
}

}  // namespace mk
