#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/RectTransform.h"

namespace mk {

class LoadingSceneController;

// Draws the loading curtain's animation: "close" slides the two cloths in from
// the sides and fades the emblem in, "open" draws them back, at the speed the
// curtain controller plays them. It follows real time, as scene changes do.
class CurtainView final : public engine::Component {
 public:
  static constexpr float kCloseSeconds = 0.3f;  // at speed 1

  engine::Ref<LoadingSceneController> controller;
  engine::Ref<engine::ui::RectTransform> leftCloth;
  engine::Ref<engine::ui::RectTransform> rightCloth;
  engine::Ref<engine::GameObject> centre;  // faded with a canvas group
  float closed = 0.f;                      // 0 open .. 1 closed

 protected:
  void Update() override;
};

}  // namespace mk
