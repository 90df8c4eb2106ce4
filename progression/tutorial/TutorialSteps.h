#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ObjectStateMachine.h"
#include "platform/Routine.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace mk {

class RewardPanelController;

// A step of a tutorial template: a state of the machine one level up. The
// template's root is the machine's parent. `FirstEntry` runs the first time
// the step's object becomes active; `Entry` at every activation.
class TutorialStep : public engine::Component {
 public:
  engine::ObjectStateMachine* Machine() const;
  engine::GameObject* Root() const;
  // Enters the next step (nothing at the last).
  void Next();
  // Destroys the whole template.
  void DestroyTemplate();
  bool HasEntered() const { return entered_; }

 protected:
  void OnEnable() override;
  virtual void Entry() {}
  virtual engine::Routine FirstEntry();

 private:
  bool entered_ = false;
};

// Sends the text of a dialog step; the key itself when the table lacks it.
std::string TutorialText(const std::string& key);

// The part a dialog step shares: the continue tap, the pause and its release.
// A pausing step gives the time scale back when it is left, disabled or
// destroyed, so a tutorial can never leave the game frozen.
class DialogStepBase : public TutorialStep {
 public:
  int dialogType = 0;
  std::string key;
  float delay = 0.f;
  std::vector<engine::Ref<engine::GameObject>> childs;
  bool shouldPauseGame = true;
  float delayPauseGame = 0.f;
  bool hasClickChangeState = false;

  void OnClickChangeState();

 protected:
  void Entry() override;
  void OnDisable() override;
  void OnDestroy() override;
  virtual void SendDialog() = 0;
  virtual void ShowChilds();
  virtual bool PausesOnEntry() const { return true; }
  virtual void AfterNext() {}
  virtual void BeforeDelay() {}

 private:
  engine::Routine PauseAfter(float seconds);
  engine::Routine Leave();
  void ReleasePause();
  bool holdsPause_ = false;
};

// One-NPC dialog step.
class GreetingTutorialState : public DialogStepBase {
 public:
  std::string npcImage;  // empty: the two-item message
  bool shouldShowTutOrder = false;
  std::function<void()> pfTutShowOrderInfo;

 protected:
  void SendDialog() override;
  void ShowChilds() override;
  void AfterNext() override;

 private:
  bool childsOffset_ = false;
};

// Two-NPC dialog step.
class ConversationTutorialState : public DialogStepBase {
 public:
  int NPC1Status = 1;
  std::string npcImage1;
  int NPC2Status = 0;
  std::string npcImage2;

 protected:
  void SendDialog() override;
};

// A story page: the text reveals character by character; a tap completes it,
// the next tap leaves the page.
class StoryState : public TutorialStep {
 public:
  engine::Ref<engine::ui::Text> DisplayText;
  std::string fullText;
  float charactersPerSecond = 40.f;
  bool hasClickChangeState = false;
  bool isShowingText = false;

  void OnClickChangeState();

 protected:
  void Entry() override;
  void Update() override;

 private:
  float shown_ = 0.f;
};

class TimeDelayTutorialState : public TutorialStep {
 public:
  float delay = 0.f;

 protected:
  engine::Routine FirstEntry() override;
};

// Waits for the open reward popup to close; continues at once without one.
class WaitPanelDiscoveryTutorial : public TutorialStep {
 public:
  engine::Ref<RewardPanelController> rpc;

 protected:
  engine::Routine FirstEntry() override;
};

// Sends a hide signal to the dialog views whenever its object becomes active.
class HideTutorialDialog : public engine::Component {
 public:
  int dialogId = -1;

 protected:
  void OnEnable() override;
};

// The story's skip button.
class BtnSkipController : public engine::Component {
 public:
  engine::ObjectStateMachine* StateMachine = nullptr;
  std::string TextSkip;
  int goToStateIndex = 0;
  void OnBtnSkipClick();
};

// Ends a template when entered: the last step of most tutorials.
class TutorialEndState : public TutorialStep {
 protected:
  void Entry() override;
};

}  // namespace mk
