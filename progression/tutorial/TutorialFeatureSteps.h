#pragma once

#include <string>

#include "progression/tutorial/TutorialBoardSteps.h"

namespace mk {

// Points from one plain board item to the inventory button and waits for the
// drop message the button sends after any drop made while dragging (also a
// refused one), then gives the button its taps back.
class DropInventoryTutorial final : public BoardTutorialStep {
 public:
  std::string itemId = "1_1_2";
  engine::Ref<engine::GameObject> inventoryButton;
  void Handle(const Message& message) override;

 protected:
  engine::Routine FirstEntry() override;

 private:
  bool done_ = false;
};

// Focus and button components below sit on a step object next to a
// GreetingTutorialState; "the step continues" is that state's continue tap.

// Frames the first double-bubbled item and frees it for the player. With no
// such item the tutorial has no purpose and removes itself.
class BreakDoubleBubbleTutorial final : public engine::Component {
 public:
  std::string ItemID = "209_4_1";
  engine::Ref<engine::GameObject> marker;
  std::string instanceId;  // the found item
  void OnSelectBubleClick();
  void OnBtnUnlockBubleClick();

 protected:
  void OnEnable() override;

 private:
  engine::Routine Find();
  bool entered_ = false;
};

// Takes items from the incoming queue: the step continues on the second tap,
// whether or not the queue still had an item.
class QueueItemTutorial final : public engine::Component {
 public:
  int count = 0;
  engine::Ref<engine::GameObject> btnQueue;  // placed over the queue button
  void OnClickQueueItem();

 protected:
  void OnEnable() override;

 private:
  engine::Routine Place();
  bool entered_ = false;
};

// The inventory's buttons. With the flag set an empty inventory removes the
// whole tutorial, since there is nothing to take out.
class GetItemFromInventoryTutorial final : public engine::Component {
 public:
  bool isGetItemFromInventoryTutorial = false;
  // The step continues once the player took an item out in the open panel, or closed it.
  bool waitForTake = false;
  engine::Ref<engine::GameObject> btnInventory;  // placed over the inventory button
  void OnBtnInventoryClick();
  void OnItemClick();

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  engine::Routine Place();
  bool entered_ = false;
  bool continued_ = false;
  std::size_t stored_ = 0;
};

// The shop's button on the top bar.
class ShopTutorial final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> btnShop;  // placed over the shop button
  void OnClickBtnShop();

 protected:
  void OnEnable() override;
  // The shop opened by the screen's own button (drawn above the tutorial) continues the step too.
  void Update() override;

 private:
  engine::Routine Place();
  bool entered_ = false;
  bool continued_ = false;
};

// Frames the first daily-order card.
class DailyOrderFocusTutorial final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> focusFrame;

 protected:
  void OnEnable() override;

 private:
  engine::Routine Place();
  bool entered_ = false;
};

// Stops or gives back the merge screen's pointing hands.
void IgnoreLoopTutorial(bool ignore);

}  // namespace mk
