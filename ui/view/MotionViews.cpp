/*
 * Moves and tints interface objects and zooms the camera. The arrow hands its motion to an endless
 * tween, while the list and the camera ease towards a stored target a little on each Update. For
 * the list, Record must have measured the entries before MoveToObject can find one; for the
 * camera, both size hooks must be set or Step does nothing.
 */
#include "ui/view/MotionViews.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"

namespace mk {

void ArrowAnchorMover::PlayMoveLoop(float distance, float duration) {
  // Ends the previous loop first, or two tweens would write the same position.
  StopMoveLoop();
  auto* rt = GetComponent<engine::ui::RectTransform>();
  if (!rt) return;
  // The rest position is read only once: read again in mid-swing, it would make the arrow drift
  // with each restart.
  if (!hasHome_) {
    home_ = rt->anchoredPosition();
    hasHome_ = true;
  }
  rt->SetAnchoredPosition(home_);
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  // Scales the direction to length 1, so (0, 2) with distance 10 moves 10 and not 20. A direction
  // near zero leaves the arrow still and avoids a division by zero.
  const engine::Vec2 unit = length < 0.00001f ? engine::Vec2{} : direction * (1.f / length);
  engine::Ref<engine::ui::RectTransform> ref(rt);
  const engine::Vec2 from = home_;
  const engine::Vec2 to = home_ + unit * distance;
  move_ = engine::Tween::Value<engine::Vec2>(from, to, duration,
                                             [ref](engine::Vec2 p) {
                                               if (auto* r = ref.Get()) r->SetAnchoredPosition(p);
                                             })
              .SetEase(engine::Ease::InOutSine)
              .SetLoops(-1, engine::LoopType::Yoyo)
              .SetTarget(gameObject());
}

void ArrowAnchorMover::StopMoveLoop() { move_.Kill(); }

void GrayAllImage::DoGray() {
  if (Status == 1) return;
  for (auto* image : gameObject()->GetComponentsInChildren<engine::ui::Image>(true)) {
    image->material = engine::ui::Material::Gray();
  }
  Status = 1;
}

void GrayAllImage::UndoGray() {
  for (auto* image : gameObject()->GetComponentsInChildren<engine::ui::Image>(true))
    image->material = nullptr;
  // Any value other than 1 lets DoGray run again.
  Status = -991;
}

// Fills names_ and offsets_ in step, so an index found in one is valid in the other. Call it again
// when the entries change.
void ScrollSnapController::Record() {
  names_.clear();
  offsets_.clear();
  if (!content) return;
  auto* go = content->gameObject();
  float x0 = 0.f;
  for (int i = 0; i < go->ChildCount(); ++i) {
    auto* child = go->Child(i);
    auto* rt = child->GetComponent<engine::ui::RectTransform>();
    const float x = rt ? rt->anchoredPosition().x : 0.f;
    if (i == 0) x0 = x;
    names_.push_back(child->name());
    // Entries at x 0, 300 and 600 give the offsets 0, 50 and 350.
    offsets_.push_back(i == 0 ? 0 : static_cast<int>(std::fabs(x - x0 - 250.f)));
  }
}

void ScrollSnapController::MoveToObject(const std::string& objName) {
  auto it = std::find(names_.begin(), names_.end(), objName);
  // An unknown name keeps the earlier index, and the list then glides to that entry. Of equal
  // names the first wins.
  if (it != names_.end()) minGoNum = static_cast<int>(it - names_.begin());
  ForceToMove = true;
}

void ScrollSnapController::StarDrag() {
  dragging = true;
  // A drag cancels the glide, which would otherwise pull against the finger.
  ForceToMove = false;
}

void ScrollSnapController::Update() {
  if (!ForceToMove || !panel || offsets_.empty()) return;
  // The index is clamped because minGoNum is public and may lie outside the recorded entries. The
  // sign is negative since the panel moves left to bring later entries in.
  const float target = -static_cast<float>(offsets_[static_cast<std::size_t>(
      std::clamp<int>(minGoNum, 0, static_cast<int>(offsets_.size()) - 1))]);
  engine::Vec2 p = panel->anchoredPosition();
  // A frame of 0.1 seconds covers a quarter of the distance; the cap at 1 keeps a long frame from
  // overshooting.
  p.x += (target - p.x) * std::min(1.f, 2.5f * engine::Time::deltaTime());
  panel->SetAnchoredPosition(p);
  // Each step covers only part of the rest, so the glide ends once it is within 20 units.
  if (std::fabs(target - p.x) < 20.f) ForceToMove = false;
}

void VirtualCameraPinchScale::Start() {
  if (getSize) originCameraSize = targetCameraSize = getSize();
}

void VirtualCameraPinchScale::Step(int fingers, float pinchScale, double now) {
  if (!getSize || !setSize) return;
  float size = getSize();
  if (fingers == 2 && pinchScale != 1.f) {
    // With sensitivity 1, a pinch scale of 1.25 takes a target of 10 to 8. For an original size of
    // 10 the target stays within 5 and 17.5.
    const float p = std::pow(pinchScale, sensitivity);
    // Spreading the fingers zooms in: the camera shows less.
    targetCameraSize = std::clamp(targetCameraSize / p, 0.5f * originCameraSize, 1.75f * originCameraSize);
    // Goes a quarter of the way per pinch frame, which smooths uneven finger movement.
    setSize(size + (targetCameraSize - size) * 0.25f);
    timeStamp = now;
    lastFingerCount = 2;
    return;
  }
  if (lastFingerCount == 2) {
    // The pinch ended: settle back inside the narrower band.
    targetCameraSize = std::clamp(targetCameraSize, 0.6f * originCameraSize, 1.4f * originCameraSize);
    timeStamp = now;
  }
  // The share grows with the time since the pinch: at damping 1 it is a quarter after 0.25
  // seconds. From 1 second on the size is no longer written.
  const double t = (now - timeStamp) * damping;
  if (t < 1.0) setSize(size + (targetCameraSize - size) * static_cast<float>(t));
  lastFingerCount = fingers;
}

void VirtualCameraPinchScale::Update() {
  int fingers = 0;
  // Touches that began on the interface are left out, so they do not add up to a pinch.
  for (const auto& touch : engine::ui::Input::touches()) fingers += touch.startedOverGui ? 0 : 1;
  Step(fingers, engine::ui::Input::PinchScale(), engine::Time::time());
}

}  // namespace mk
