#pragma once

#include <string>
#include <vector>

#include "events/common/EventPanelBase.h"
#include "events/common/EventRewardRows.h"
#include "events/spin/SpinEventServices.h"
#include "platform/Object.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Text.h"

namespace mk {

// The lucky wheel: the wheel with one cell per segment, the free, coin and
// video spin buttons, the video spin's cool-down and the prize's reward layer.
class SpinPanel final : public EventPanelBase {
 public:
  static constexpr const char* kObjectName = "SpinPanel";
  static constexpr float kSpinSeconds = 3.f;
  static SpinPanel* Spawn();
  static SpinPanel* Current();

  engine::Ref<engine::GameObject> wheel;
  engine::Ref<engine::ui::Button> btnSpinByCoin, btnSpinByAds, btnSpinFree;
  engine::Ref<engine::ui::Text> txtCurrentCoin, txtAdsCountDown;
  engine::Ref<engine::GameObject> imgClock, imgAds, noads, infoLayer;
  EventRewardLayer rewardLayer;
  bool isSpining = false;
  TypeSpinState typeSpinState = TypeSpinState::nothing;
  int rewardIndex = -1;

  void OnSpinFree();
  void OnSpinByCoin();
  void OnSpinByAds();
  // 1 takes the prize, 2 takes it twice after a video.
  void OnCloseRewardLayer(int type);
  void BTN_Click_OpenInfoLayer();
  void BTN_Click_CloseInfoLayer();

 protected:
  bool MarkFirstClose() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnSpin(TypeSpinState how, bool free);
  void OnSpinDone();
  void SetInteractable(bool on);
  void ShowButtons();
  void ShowNoAds();
  bool adShowing_ = false;
  std::string shownCountdown_;
};

}  // namespace mk
