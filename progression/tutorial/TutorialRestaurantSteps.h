#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace engine {
class GameObject;
}

namespace mk {

class BasePanel;

namespace restaurant {
class DecorationItem;
}

// Button components of the restaurant's tutorials. Each sits on a step object
// next to a GreetingTutorialState; "the step continues" is that state's continue
// tap. A component whose target is not on screen does nothing, so a stray tap
// never presses a button the player cannot see.

// The restaurant's task list and task detail popup.
class TaskPanelTutorial final : public engine::Component {
 public:
  std::string taskId;
  // The restaurant's task button: opens the list.
  void OnClickOpenTaskPanel();
  // The finish button of the row of `taskId` in the open list.
  void OnClickFinishTask();
  // The claim of the open detail popup.
  void OnTaskDetailClickFinish();
  // Closes the open list.
  void OnClickCloseTaskPanel();
};

// The first look at the restaurant: the camera goes to `targetPos` (room world
// units), and the task button opens the level panel from the top bar.
class InstructionTaskTutorial final : public engine::Component {
 public:
  engine::Vec2 targetPos{};
  void OnClickTaskBtn();

 protected:
  void OnEnable() override;

 private:
  bool entered_ = false;
};

// A level's last task done: the top bar's level button, then the level panel's level-up.
class InstructionFinishLevelTutorial final : public engine::Component {
 public:
  void OnBtnFinishLevelClick();
  void OnBtnFinishLevel2Click();
};

class PanelLevelTutorial final : public engine::Component {
 public:
  void OnBtnLevelUpClick();
};

class TopBarTutorial final : public engine::Component {
 public:
  void OnClickLevelBtn();
};

// Opens the skin chooser of the furniture piece `furnitureId`.
class RenovateBtnTutorial final : public engine::Component {
 public:
  int furnitureId = 0;
  std::vector<engine::Ref<restaurant::DecorationItem>> decorationItems;
  void OnClickRenovate();

 protected:
  void OnEnable() override;

 private:
  bool entered_ = false;
};

// Previews one look of a piece in the open chooser.
class DecorationSkinTutorial final : public engine::Component {
 public:
  int furnitureId = 0;
  int skin = 0;
  void OnClickSkin();
};

// Scene actions: each acts once, when its object first becomes active.
class SceneActionTutorial : public engine::Component {
 protected:
  void OnEnable() override;
  virtual void Act() = 0;

 private:
  bool acted_ = false;
};

// The camera and the host go to one furniture piece.
class FocusFurnitureTutorial final : public SceneActionTutorial {
 public:
  int funitureId = 0;

 protected:
  void Act() override;
};

// The host walks to a point of the room (world units).
class SetCharacterTargetTutorial final : public SceneActionTutorial {
 public:
  engine::Vec2 characterTarget{};

 protected:
  void Act() override;
};

class SetTargetCamera final : public SceneActionTutorial {
 public:
  engine::Vec2 targetPos{};

 protected:
  void Act() override;
};

// The restaurant camera goes to the host.
class CharacterVirtualCameraAssign final : public SceneActionTutorial {
 protected:
  void Act() override;
};

// The host shows itself at the current task's furniture.
class ShowRes2Tutorial final : public SceneActionTutorial {
 protected:
  void Act() override;
};

// Places the template's dialog bubble for its step, every time the step is
// entered: over a popup the bubble goes where the popup leaves room.
class DialogPlacementTutorial final : public engine::Component {
 public:
  float y = 250.f;  // the bubble's height above the bottom of the screen

 protected:
  void OnEnable() override;
};

// Sits on a step object and keeps `marker` (the step's tap area or frame) over
// a game object found anew each frame, hidden while there is none. When the
// target stays missing for `missingGrace` seconds of real time the tutorial has
// lost its purpose and its template is destroyed, so a mask never blocks a
// screen for good. When the target lives in a popup (`panel`), the player's
// close of that popup ends the tutorial at once: its mask never outlives it.
class TutorialTargetFollower final : public engine::Component {
 public:
  std::function<engine::GameObject*()> find;
  std::function<const BasePanel*()> panel;
  engine::Ref<engine::GameObject> marker;
  float missingGrace = 3.f;

 protected:
  void Update() override;

 private:
  void EndTutorial();
  float missingFor_ = 0.f;
  bool panelSeen_ = false;
};

}  // namespace mk
