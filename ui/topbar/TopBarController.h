#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/energy/EnergyService.h"
#include "core/messaging/Message.h"
#include "core/store/PreferenceKeys.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace mk {

// The strip at the top of both game scenes: level and level progress, coins,
// gems, energy with the countdown to the next point (or the unlimited-energy
// time), and the buttons that open the energy, level, exchange and shop
// popups. Its counters show the save's values; the earn effects fly tokens
// into them and count the text up to the balance. Energy itself is settled by
// the energy service, never here.
class TopBarController final : public engine::Component, public IMessageHandle {
 public:
  static constexpr const char* SHOULD_SHOW_TOP_NOTIFICATION = PreferenceKeys::should_show_top_notification;
  static constexpr int kEnergyButtonLevel = 4;
  static constexpr int kShopLevel = 5;

  // The top bar of the scene most recently started, or null.
  static TopBarController* Current();
  // The top bar of the scene being built, for the parts that wire it; a scene
  // without one stops its start with an error naming it.
  static TopBarController& InScene();

  engine::Ref<engine::GameObject> goStarterPackIcon;
  engine::ui::Text* levelText = nullptr;
  engine::ui::Text* goldText = nullptr;
  engine::ui::Text* rubyText = nullptr;
  engine::ui::Text* energyText = nullptr;
  engine::ui::Text* energyCountDownText = nullptr;
  engine::Ref<engine::GameObject> tfGold, tfRuby, tfEnergy, tfLevel;
  engine::ui::Image* TaskLevelProgress = nullptr;
  engine::ui::Image* energyIcon = nullptr;
  std::vector<std::string> imageEneryIcons{"icon_Energy", "icon_UnlimitedEnergy"};
  engine::Ref<engine::GameObject> effCanLevelUp, buyEnergyIcon, gemNotification;
  // Whether a furniture-skin panel is open (the level button waits for it to close).
  std::function<bool()> decorationSkinPanelOpen;
  double timeStamp = 0, notiTimeStamp = 0;

  void UpdateStatus();
  void Handle(const Message& message) override;
  void CheckNotification();

  void OnClickEnergyBtn();
  void OnClickLevelBtn();
  void OnClickCashExchange();
  void OnClickOpenShop(const std::string& focusRegion, bool isShowByMM);
  void OnClick_BTNOpenShop(const std::string& focusRegion) { OnClickOpenShop(focusRegion, false); }

  // Earn effects: tokens fly from `spawnPos` (world) to the counter, or to `desPos`
  // without sound; the counter counts up to the balance. They grant nothing.
  void SpawnEarnGoldEffect(engine::Vec2 spawnPos, int amount);
  void SpawnEarnGoldEffect(engine::Vec2 spawnPos, engine::Vec2 desPos, int amount);
  void SpawnEarnRubyEffect(engine::Vec2 spawnPos, int amount);
  void SpawnEarnRubyEffect(engine::Vec2 spawnPos, engine::Vec2 desPos, int amount);
  void SpawnEarnEnergyEffect(engine::Vec2 spawnPos, int amount);
  void SpawnEarnEnergyEffect(engine::Vec2 spawnPos, engine::Vec2 desPos, int amount);
  void SpawnEarnUnlimitedEnergyEffect(engine::Vec2 spawnPos, int amount);
  void SpawnEarnUnlimitedEnergyEffect(engine::Vec2 spawnPos, engine::Vec2 desPos, int amount);
  // The world points the effects end at by default.
  engine::Vec2 GoldTarget() const;
  engine::Vec2 RubyTarget() const;
  engine::Vec2 EnergyTarget() const;
  engine::Vec2 LevelTarget() const;

  // Tokens in flight (tests and benchmarks).
  int FlyingTokens() const;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  enum class Counter { Gold, Ruby, Energy };
  void Effect(Counter counter, engine::Vec2 from, engine::Vec2 to, int amount, const char* tokenIcon,
              bool animate);
  void AnimateCounter(Counter counter);
  void Refresh(bool force);
  engine::ui::Text* TextOf(Counter counter) const;
  int BalanceOf(Counter counter) const;

  engine::GameObject* tokenLayer_ = nullptr;
  double counterBusyUntil_[3] = {0, 0, 0};
  bool unlimitedShown_ = false;
};

}  // namespace mk
