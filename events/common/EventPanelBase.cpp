#include "events/common/EventPanelBase.h"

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
  if (auto* hub = UIController::Current(); hub && !hub->isMergeScreen) {
    if (auto* ads = AdsController::Existing()) ads->ShowBannerAds();
  }
  Close(kEventCloseSeconds);
}

void EventPanelBase::OpenLayer(engine::GameObject* layer, float alpha) {
  if (!layer) return;
  layer->SetActive(true);
  auto* image = layer->GetComponent<engine::ui::Image>();
  if (!image) return;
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
