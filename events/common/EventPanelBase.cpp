/*
 * Closes event panels and fades their overlay layers. The close button goes through OnClickClose,
 * which does the first-close work and then calls ClosePanel; calling ClosePanel directly skips the
 * mark and leaves showPopup as it is. Both return early while the panel is closing, so a repeated
 * tap does nothing.
 */
#include "events/common/EventPanelBase.h"

#include "core/messaging/MessageManager.h"
#include "core/store/DataController.h"
#include "events/common/EventProgressStore.h"
#include "monetization/AdsController.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"
#include "ui/hub/UIController.h"

namespace mk {

void EventPanelBase::ClosePanel() {
  if (IsClosing()) return;
  if (auto* hub = UIController::Current(); hub && hub->GridObject) {
    if (auto* grid = hub->GridObject.Get()) grid->SetActive(true);
  }
  // The banner comes back only when a hub exists and it is not on the merge screen.
  if (auto* hub = UIController::Current(); hub && !hub->isMergeScreen) {
    if (auto* ads = AdsController::Existing()) ads->ShowBannerAds();
  }
  Close(kEventCloseSeconds);
}

void EventPanelBase::OnClickClose() {
  if (IsClosing()) return;
  // The mark is committed before the message goes out, so what reacts to it finds the mark stored.
  if (MarkFirstClose()) {
    EventProgressStore::Save();
    if (auto* bus = MessageManager::Instance())
      bus->SendMessage(Message(WexelMessageType::OnLoadingCompleted));
  }
  ClosePanel();
  if (auto* data = DataController::Existing()) data->showPopup = false;
}

void EventPanelBase::OpenLayer(engine::GameObject* layer, float alpha) {
  if (!layer) return;
  layer->SetActive(true);
  auto* image = layer->GetComponent<engine::ui::Image>();
  if (!image) return;
  // The fade holds a Ref and tests it at each step, because the layer can be destroyed before the
  // 0.3 seconds are over.
  engine::Ref<engine::ui::Image> img(image);
  const float from = image->color.a;
  engine::Tween::Value<float>(from, alpha, 0.3f,
                              [img](float a) {
                                if (auto* i = img.Get()) i->color.a = a;
                              })
      .SetTarget(layer)
      .SetUpdate(true);
}

void EventPanelBase::CloseLayer(engine::GameObject* layer) {
  if (!layer) return;
  auto* image = layer->GetComponent<engine::ui::Image>();
  // With no image there is nothing to fade, so the layer is hidden at once.
  if (!image) {
    layer->SetActive(false);
    return;
  }
  engine::Ref<engine::ui::Image> img(image);
  engine::Ref<engine::GameObject> obj(layer);
  engine::Tween::Value<float>(image->color.a, 0.f, 0.3f,
                              [img](float a) {
                                if (auto* i = img.Get()) i->color.a = a;
                              })
      .SetTarget(layer)
      .SetUpdate(true)
      .OnComplete([obj] {
        if (auto* o = obj.Get()) o->SetActive(false);
      });
}

}  // namespace mk
