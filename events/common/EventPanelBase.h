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
  // Shows a layer and fades its image in; closing fades it out, then hides it.
  static void OpenLayer(engine::GameObject* layer, float alpha = kLayerAlpha);
  static void CloseLayer(engine::GameObject* layer);
};

}  // namespace mk
