#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "ui/popup/PanelType.h"

namespace mk {

// The base of every popup. A popup is an object that its opener creates and
// that removes itself; what the popups share is this convention:
// - open: the opener builds the popup (usually through a Spawn on the popup's
//   class), which shows it (`OnShow`) and sets `DataController.showPopup`;
// - close: `Close()` hides the panel (`OnHide`: clears `showPopup`, leaves the
//   stack), plays "Disappear" on the popup's first animator and destroys the
//   object 0.5 s later. It runs once, however often the close is pressed.
//
// Shown panels form one process-wide stack. The back key (Escape) closes the
// top panel the way its own close button does (`OnClickClose`). A tutorial
// panel on top keeps its place: panels shown meanwhile do not join the stack,
// and hiding another panel never removes it.
class BasePanel : public engine::Component {
 public:
  static constexpr float kCloseSeconds = 0.5f;

  PanelType panelType = PanelType::none;

  // Joins the stack (unless a tutorial panel is on top); `t` other than none sets the type.
  virtual void OnShow(PanelType t);
  // Clears `showPopup` and leaves the stack. Only this panel leaves it, never
  // the one above it; a panel that is not on the stack changes nothing there.
  virtual void OnHide();
  // The close button's action; the back key calls it too.
  virtual void OnClickClose() { Close(); }
  // Whether the back key may close this panel (false for popups that need an answer).
  virtual bool ClosesOnBack() const { return true; }

  // The close of the convention; a second call does nothing.
  void Close(float destroyAfter = kCloseSeconds);
  bool IsClosing() const { return closing_; }

  static bool IsShowing(PanelType t);
  // The top of the stack, or null.
  static BasePanel* GetCurrentBasePanel();
  static void ClearStack();
  static std::vector<BasePanel*> Stack();
  // The back key: closes the top panel through its close action; false when
  // there is none (or a tutorial is on top). Runs at most once a frame.
  static bool HandleBack();
  // Whether this frame's back key found no panel shown at all, so that the screen
  // under the panels may take it as its own way back.
  static bool BackReachesScreen();

  // Plays "Disappear" on the first animator among the object's children (when it has that state).
  static void PlayDisappear(engine::GameObject* root);

 protected:
  // Leaves the stack and nothing else, for a layer that is shown and hidden
  // rather than closed (it keeps `showPopup` as it is).
  void LeaveStack();
  void Update() override;
  void OnDestroy() override;

 private:
  bool closing_ = false;
};

}  // namespace mk
