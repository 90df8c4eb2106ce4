#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace mk {

// Focus and button components of the merge screen's tutorials. Each sits on a
// step object next to a GreetingTutorialState; "the step continues" is that
// state's continue tap. A component whose target is gone does nothing, except
// where it says the step continues, so a masked step never holds the screen.

// Points at one plain item and taps it for the player: two select calls, the
// first selects it, the second acts as a tap on the selected item (a producer
// drops one item). The markers show on the item after half a second of game
// time; without the item they hide and the template's own buttons go on.
class TapHereTutorial final : public engine::Component {
 public:
  std::string ItemID;
  std::vector<engine::Ref<engine::GameObject>> tfResetPosition;  // markers placed on the item
  std::string instanceId;                                        // the found item, empty when none
  void OnClickOnItem();
  // Gives the merge screen its pointing hands back (a template button).
  void ResetIgnoreLoopTutorial();

 protected:
  void OnEnable() override;

 private:
  engine::Routine Find();
  bool entered_ = false;
};

// Frames the first double-bubbled item of the board; with none the step continues.
class BubbleItemFocusTutorial final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> focusFrame;
  engine::Ref<engine::GameObject> iteractBtn;
  engine::Ref<engine::GameObject> activeHolder;
  std::string instanceId;
  // Selects the framed item, so the selected-item bar shows it.
  void OnClickItem();

 protected:
  void OnEnable() override;

 private:
  engine::Routine Focus();
  bool entered_ = false;
};

// The selected-item bar's chest and bubble buttons.
class ItemInformationTutorial final : public engine::Component {
 public:
  void OnClickOpenChest();
  void OnClickBreakBubble();
};

// The merge screen's order list and inventory buttons.
class MergeGamePlayTutorial final : public engine::Component {
 public:
  void OnClickTaskBtn();
  void OnClickInventoryBtn();
};

// Places its button over the first required item of the first order card; the
// tap opens that item's chain, where the player sees what makes it. Without an
// order card the step continues.
class ShowOrderInfoController final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> btnShowOrder;
  void OnShowOrderClick();

 protected:
  void OnEnable() override;

 private:
  engine::Routine Place();
  bool entered_ = false;
};

// The first recharge: its button sits over the selected-item bar's gem button
// (or the energy popup's gem button) and presses it. Without that button the
// step continues.
class RechargeTutorial final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> btnGo;
  bool energyPopup = false;  // over the energy popup's gem button instead of the bar's
  void OnClickBtnRecharge();
  void OnClickBtnRechargeGem();

 protected:
  void OnEnable() override;
  // Follows the button while its popup or bar still moves into place.
  void LateUpdate() override;

 private:
  engine::Routine Place();
  engine::Ref<engine::GameObject> target_;
  bool entered_ = false;
  bool continued_ = false;
};

}  // namespace mk
