#pragma once

#include <string>
#include <vector>

#include "core/messaging/Message.h"
#include "platform/Object.h"
#include "progression/tutorial/TutorialSteps.h"

namespace mk {

class BoardController;

// Lifts an object (a board cell, a button) above the tutorial's mask so it
// takes the player's input; Lower undoes it.
void Highlight(engine::GameObject* object);
void Lower(engine::GameObject* object);
inline constexpr int kHighlightOrder = 219;
inline constexpr int kTutorialMaskOrder = 210;

// The main board on screen, or null.
BoardController* TutorialBoard();

// A board step: an optional line for the dialog view on entry (it never pauses:
// the player acts on the board) and the highlighted cells it gives back when left.
class BoardTutorialStep : public TutorialStep, public IMessageHandle {
 public:
  int dialogType = 1;
  std::string key;
  engine::Ref<engine::GameObject> handTutorial;
  std::vector<engine::Ref<engine::GameObject>> activeHolders;

 protected:
  void Entry() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Subscribe(WexelMessageType type);
  void Unsubscribe();
  void LowerAll();
  // Presses on `from`, then slides to `to`, again every 1.9 s while the step shows.
  engine::Routine HandLoop(engine::Ref<engine::GameObject> from, engine::Ref<engine::GameObject> to);

 private:
  WexelMessageType subscribedTo_{};
  bool subscribed_ = false;
};

// Waits until two of `itemId` merge, pointing from the movable one to the other.
class MergeEventListenerTutorial final : public BoardTutorialStep {
 public:
  std::string itemId;
  std::string mergeId;
  engine::Ref<RewardPanelController> rpc;
  void Handle(const Message& message) override;

 protected:
  engine::Routine FirstEntry() override;

 private:
  engine::Routine FinishAfterPopup();
  bool done_ = false;
};

// Waits until the producer `itemId` has dropped `numberRequired` of `spawnId`.
class MergeSpawnEventListener final : public BoardTutorialStep {
 public:
  std::string itemId;
  std::string spawnId;
  int numberRequired = 1;
  int currentCount = 0;
  engine::Ref<engine::GameObject> activeHolder;
  engine::Ref<engine::GameObject> focusFrame;
  void Handle(const Message& message) override;

 protected:
  engine::Routine FirstEntry() override;
};

// Frames the last mergeable cell holding `itemId` next to a dialog step; with
// none on the board the step continues at once.
class MergeItemFocusTutorial final : public engine::Component {
 public:
  std::string itemId;
  engine::Ref<engine::GameObject> focusFrame;
  engine::Ref<engine::GameObject> activeHolder;

 protected:
  void OnEnable() override;

 private:
  engine::Routine Focus();
  bool entered_ = false;
};

// Dialog-step buttons that press a game button for the player. Each sits on a
// step object next to a GreetingTutorialState and continues it.
class InstructionServeTutorial final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> btnGo;  // placed over the first order card's finish button
  void OnBtnGoClick();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Place();
  engine::Ref<engine::GameObject> target_;
};

class MainMenuTutorial final : public engine::Component {
 public:
  int TutorialStep = 1;
  void OnClickPlayBtn();
  void OnClickDecorationBtn();

 protected:
  // The decoration button shows exactly once the level 2's first task is done.
  void OnEnable() override;

 private:
  bool entered_ = false;
};

}  // namespace mk
