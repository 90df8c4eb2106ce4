#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "core/data/KeyValue.h"
#include "core/data/Pack.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "ui/popup/BasePanel.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace mk {

// One reward cell of the reward popup: icon, "x" amount and a glow.
class RewardElement final : public engine::Component {
 public:
  KeyValue reward;
  engine::ui::Image* rewardIcon = nullptr;
  engine::ui::Text* rewardAmount = nullptr;
  engine::Ref<engine::GameObject> effect;

  static RewardElement* Spawn(const KeyValue& reward, engine::GameObject* parent);
  void DissableEffect();
};

// The reward popup: what the player got, in rows of three; its close sends
// every reward flying to where it lands. `Spawn` only shows a pack that was
// granted already; `SetUpData` grants a list and then shows it (the
// discovery popups).
class RewardPanelController : public BasePanel {
 public:
  static constexpr const char* kObjectName = "RewardPanel";
  static constexpr int kRows = 4;

  std::vector<engine::Ref<engine::GameObject>> rewardParents;
  std::vector<engine::Ref<engine::GameObject>> activeRewardElements;
  std::optional<Pack> pack;
  bool hasClaimReward = false;
  bool Is1Row = false;
  bool isClose = false;
  bool isMiniDiscovery = false;

  static RewardPanelController* Spawn(const Pack& packData);
  // A popup with no contents yet, for SetUpData.
  static RewardPanelController* Create(bool is1Row = false);
  void SetUpData(const std::vector<KeyValue>& Items, bool isDicor);
  void OnClickClose() override;
  void SpawnItemReward(const std::vector<KeyValue>& items);
  // The open shop's coin, gem and energy counters (world points); the shop sets it.
  static std::function<std::optional<std::array<engine::Vec2, 3>>()>& ShopCounters();
  // Runs when a popup has flown its rewards out and is gone (an event panel
  // that waits for the player to have seen a purchase's goods).
  static void AddClosedListener(std::function<void()> listener);

 protected:
  void Start() override;

 private:
  engine::Routine FlyOut();
  static std::vector<std::function<void()>>& ClosedListeners();
};

}  // namespace mk
