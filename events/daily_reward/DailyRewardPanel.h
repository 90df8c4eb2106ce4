#pragma once

#include <vector>

#include "events/common/EventPanelBase.h"
#include "events/common/EventRewardRows.h"
#include "platform/Object.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace mk {

// The calendar: the week of seven day cells, the cycle's bar with its four
// chest markers, the take and take-doubled buttons, the chest's reward layer.
class DailyRewardPanel final : public EventPanelBase {
 public:
  static constexpr const char* kObjectName = "DailyRewardPanel";
  static DailyRewardPanel* Spawn();
  static DailyRewardPanel* Current();

  struct DayCell {
    engine::Ref<engine::ui::Image> imgReward;
    engine::Ref<engine::ui::Text> txtReward, txtDay;
    engine::Ref<engine::GameObject> dayActive, hasClaim;
  };
  std::vector<DayCell> listItems;
  engine::Ref<engine::ui::Image> comboReward;
  std::vector<engine::Ref<engine::GameObject>> collectedReward;
  engine::Ref<engine::GameObject> claimNo, claimAds, noads, noads2, infoLayer;
  EventRewardLayer rewardLayer;

  // Take buttons: 1 takes the day, any other value takes it doubled by a video.
  void OnCollectRewardNomar(int type);
  // Chest layer buttons: 1 takes the chest, 2 takes it doubled by a video.
  void OnCloseRewardLayerCombo(int type);
  void BTN_Click_OpenInfoLayer();
  void BTN_Click_CloseInfoLayer();
  void Refresh();

 protected:
  bool MarkFirstClose() override;
  void OnDestroy() override;

 private:
  void Take(int times);
  void ShowChest();
  void ShowNoAds(bool withTakeButtons);
  void SelfClose();
  bool busy_ = false;
  bool dayTaken_ = false;
};

}  // namespace mk
