#pragma once

#include <map>
#include <vector>

#include "events/common/EventPanelBase.h"
#include "platform/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace mk {

class DisplayItem;

// The leaderboard: the 20 rows of the round, the player's place and score,
// the round and event countdowns, the start layer that starts a round, the
// information layer and the reward popup of a won place. Rows are kept per
// identity (a bot's index, the player) and moved to their places on every
// refresh; it redraws from the store once a second.
class EventRank2Panel final : public EventPanelBase {
 public:
  static constexpr const char* kName = "EventRank2Panel";
  static constexpr int kRows = 20;
  static constexpr float kRowHeight = 112.f;

  // Opens the panel (one at a time); `fromMergeScreen` sends the click analytics.
  static EventRank2Panel* Spawn();
  static EventRank2Panel* Instance();

  engine::Ref<engine::ui::Text> txtRoundCountdown, txtEventCountdown, txtYourRank, txtYourScore,
      txtTimeRoundDuration, txtStartRoundNumber;
  engine::Ref<engine::ui::Image> imgSttRank;
  engine::Ref<engine::GameObject> layerStart, infoLayer, rewardPanel, btnClaimRewardMain;
  engine::Ref<engine::ui::ScrollRect> scrollRect;
  engine::Ref<engine::GameObject> contentTransform;
  bool isScrollToPlayer = false;
  bool isWaitingForStartRound = false;
  int playerRank = -1;  // the place the reward popup shows

  void SetupUI();
  void UpdateRankingDisplay();
  void UpdateYourInfo();
  void UpdateClaimRewardButton();
  void UpdateCountdowns();
  void CheckAndShowStartLayer();
  void ShowStartRoundLayer(int round);
  void BTN_Click_StartRoundPlay();
  void BTN_Click_OpenInfoLayer();
  void BTN_Click_CloseInfoLayer();
  void BTN_Click_ClaimRewardMain();
  // The reward popup of a won place (1 to 3).
  void ShowRewardPopup(int place);
  void OnClickClaimReward();
  void CloseRewardPanel();
  void OnClickClose() override;

  // Row objects by identity, in place order after the last refresh.
  const std::vector<int>& RowOrder() const { return order_; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  struct Row {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::ui::Text> rank, name, score;
    engine::Ref<engine::ui::Image> background, medal, reward;
    int shownPlace = -1;
  };
  Row MakeRow(int identity);
  std::map<int, Row> rows_;
  std::vector<int> order_;
  std::vector<DisplayItem*> rewardCells_;
  std::vector<int> subscriptions_;
  double nextSecond_ = 0;
};

}  // namespace mk
