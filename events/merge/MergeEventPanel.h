#pragma once

#include <string>
#include <vector>

#include "events/common/EventPanelBase.h"
#include "platform/Object.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace mk {

class BoardController;
class EventCountdownText;

// The merge event's panel: a start layer for each new week, an information
// layer, and the main layer with the reward track over the 5-by-5 board, the
// ticket counter with its spawn button, the ticket shop and the bubble popup.
// It is made once per scene and then hidden and shown again, so the small
// board keeps its views between openings.
class EventMergePanelController final : public EventPanelBase {
 public:
  static constexpr const char* kObjectName = "EventMergePanel";
  static constexpr const char* kSeed = "500_1_1";

  // The scene's panel, made at its first opening; null before.
  static EventMergePanelController* Current();
  // Makes or reuses the scene's panel and shows it.
  static EventMergePanelController* Spawn();

  engine::Ref<engine::GameObject> startLayer, infoLayer, mainLayer, shopLayer, goInfoBubble, goAdsNotReady,
      goBoardFull, goSpawnSeed, cheat;
  engine::Ref<engine::ui::Text> txtCountTicket, txtGoToShop, txtCountdown, txtCountdownInStart, txtUnlockCost;
  engine::Ref<engine::ui::Image> imgProgress;
  engine::Ref<engine::GameObject> rtfContent, btnUnlockAds;
  std::vector<engine::Ref<engine::ui::Image>> listImageRewards;
  engine::Ref<BoardController> miniGamePlayController;
  engine::Ref<EventCountdownText> countdown;
  // The shop layer's parts.
  engine::Ref<engine::ui::Text> txtGem, txtCountAvailableAds, txtCountdownAds;
  engine::Ref<engine::ui::Button> btnGem, btnAds;
  engine::Ref<engine::GameObject> goAdsCountdown, goAdsMax;
  bool isReadyAdsNotReady = true;
  bool isPanelOn = false;
  int UnlockCost = 1;
  std::string bubbleInstance;  // the bubbled item the popup was opened for

  void Show();
  void ClosePanel();
  void OnClickClose() override { ClosePanel(); }
  void SetupCountItem();
  void OnClick_SpawnItem();
  void OnClick_OpenStartLayer();
  void OnClick_CloseStartLayer();
  void OnClick_OpenInfoLayer();
  void OnClick_CloseInfoLayer();
  // Moves the track from `currentRw` to `newRw` (nothing when it would go back).
  void UpdateProgress(int currentRw, int newRw);
  void OnSelectItem(const std::string& instanceId);
  void OnBtnUnlockWithGem();
  void OnBtnUnlockWithAds();
  void SetActiveAdsNotReady();

  // The ticket shop.
  void OnOpenShop();
  void OnCloseShop();
  void OnClickBuyTicketByGem();
  void OnClickBuyTicketByAds();
  void RefreshShop();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Build();
  void AfterPurchase();
  float shopRedraw_ = 0;
};

// The HUD button's open handler: the daily check, the panel, and a weekly
// reset when one is due (then the start layer shows first).
EventMergePanelController* OpenEventMerge();

}  // namespace mk
