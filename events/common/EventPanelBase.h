#pragma once

#include "platform/GameObject.h"
#include "ui/popup/BasePanel.h"

namespace mk {

// The base of the event panels: the popup convention with the events' short
// close (destroyed 0.25 s after "Disappear"), and their overlay layers.
class EventPanelBase : public BasePanel {
 public:
  static constexpr float kEventCloseSeconds = 0.25f;
  static constexpr float kLayerAlpha = 157.f / 255.f;

  void ClosePanel();
  // The close button: the first close of an event that marks it (MarkFirstClose)
  // stores the mark and ends the loading for the start popups waiting behind
  // this one; every close clears the popup flag.
  void OnClickClose() override;
  // Shows a layer and fades its image in; closing fades it out, then hides it.
  static void OpenLayer(engine::GameObject* layer, float alpha = kLayerAlpha);
  static void CloseLayer(engine::GameObject* layer);

 protected:
  // Sets the event's "closed once" preference and says whether it was unset
  // before; an event without one keeps the default.
  virtual bool MarkFirstClose() { return false; }
};

}  // namespace mk
