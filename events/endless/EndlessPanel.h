#pragma once

#include <deque>
#include <vector>

#include "core/data/KeyValue.h"
#include "events/common/EventPanelBase.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace mk {

// One offer card of the chain: its rewards, key count, free or store button
// and lock.
struct ItemEventEndlessController {
  int lvlItem = 0;
  engine::Ref<engine::GameObject> root, btnFree, btnIAP, goLock, tick, glow;
};

// The endless offer's panel: six offers of the chain at a time, the key bar
// with its three chests, the reward layer and the chest's opening.
class EventEndlessPanelController final : public EventPanelBase {
 public:
  static constexpr int kSlots = 6;
  static EventEndlessPanelController* Spawn();
  static EventEndlessPanelController* Current();

  engine::Ref<engine::ui::Text> txtCountdown, txtProgressDecor;
  engine::Ref<engine::ui::Image> imgProgressDecor;
  engine::Ref<engine::GameObject> rfContent, goNoMoreReward, goRewardLayer, tfKeyEndless, chest;
  // True from a claim until its rewards were seen (the layer or the store's
  // reward popup closed); the rows move only after that.
  bool isShowRewardLayer = false;

  void OnClick_Claim(int index);
  void OnClick_ClaimCheat(int index);
  // Opens every chest whose milestone is reached; each one's rewards show in
  // turn once its chest has opened.
  void SetupClaimKeyGift();
  void OnClose_RewardLayer();
  // The rewards of a claim were seen (its layer or the store's reward popup
  // closed): chests open, then the rows move on.
  void OnRewardsSeen();
  void SpawnEarnEventEndlessEffect(engine::Vec2 from, int amount);
  void Refresh();
  void OnClickClose() override;

 protected:
  void OnDestroy() override;

 private:
  std::vector<ItemEventEndlessController> items_;
  std::vector<int> currentItems_;
  std::vector<engine::Ref<engine::GameObject>> chestMarks_;
  std::vector<engine::Ref<engine::GameObject>> layerSlots_;
  std::deque<std::vector<KeyValue>> layerQueue_;
  std::vector<KeyValue> layerShown_;
  bool barDrawn_ = false;
  int chestsOpening_ = 0;
  void Build();
  void SetupItem(bool animate);
  void UpdateDecorProgress();
  void OpenRewardLayer(const std::vector<KeyValue>& rewards);
  engine::Routine OpenChest(int milestone);
};

}  // namespace mk
