#pragma once

#include "core/data/Point.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/ui/Text.h"

namespace mk {

// The merge screen's rank-event button: score, place, round countdown and
// red dot. It carries the rule that shows it (and restarts the event after
// its cooldown), opens the panel, and flies the points of a scoring merge.
// It lives on a holder that stays active while the button itself hides.
class InGameEventRank2Controller final : public engine::Component {
 public:
  static InGameEventRank2Controller* Instance();
  // The rank event's introduction, tried by the merge screen's tutorial chain when nothing
  // before it starts: with "ShowEventRank2" not done, the player at the open level and the
  // event switched on, starts the first event, records the id and opens the panel.
  static bool TryFirstStart();

  engine::Ref<engine::GameObject> eventRankButton, notification, tfScoreTarget;
  engine::Ref<engine::ui::Text> txtCurrentScore, txtCurrentRank, txtRoundCountdown;

  bool CanShowEventRank2();
  void RefreshUI();
  void UpdateScoreDisplay();
  void UpdateRankDisplay();
  void UpdateCountdowns();
  void ShowNotification(bool shown);
  // Sends the click analytics and opens the panel.
  void OnClickOpenPanel();
  // "+amount" rises from the board cell to the button.
  void SpawnEarnTicketEffect(engine::Vec2 from, int amount);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  int frames_ = 0;
  double nextSecond_ = 0;
  double openAt_ = -1;
};

// The restaurant's button: shown by the player's level and the event's
// switch; score, countdown and a red dot while the event is done.
class DecorationEventRank2Controller final : public engine::Component {
 public:
  static DecorationEventRank2Controller* Instance();
  engine::Ref<engine::GameObject> eventRankButton, notification;
  engine::Ref<engine::ui::Text> txtCurrentScore, txtCountdown;

  static bool CanShowEventRank2();
  void RefreshUI();
  void OnClickOpenPanel();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  bool shown_ = false;
  double nextSecond_ = 0;
};

// The developer actions; each runs only where CheatAccess allows it.
class EventRank2IntegrationHelper {
 public:
  static bool DebugAddPoints();
  static bool DebugResetEvent();
  static bool DebugStartNewEvent();
};

// The buttons of both game scenes, the merge screen's first start of the
// event, the ticket marks' fly-in and the "rank" script command.
void RegisterRankHud();
// The rank button's earn effect for a score gained by a merge on `cell`.
void ShowRankScoreGained(int amount, Point cell);

}  // namespace mk
