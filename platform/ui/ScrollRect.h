#pragma once

#include "platform/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

namespace engine::ui {

class RectTransform;

// Moves its content inside the viewport by dragging, with inertia, an
// elastic or clamped edge, and optionally snapping a child to the centre of
// the viewport when a drag ends. The content is a child of the viewport.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;  // null: this object's rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to settle back inside
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  bool snapToChildren = false;
  float snapSpeed = 10.f;  // fraction of the remaining distance per second
  UiEvent<Vec2> onValueChanged;

  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  bool isDragging() const { return dragging_; }
  bool isSnapping() const { return snapping_; }
  // 0 at the left/bottom end, 1 at the right/top end.
  Vec2 normalizedPosition();
  void SetNormalizedPosition(Vec2 p);
  // Glides until the child's centre is at the viewport's centre.
  void SnapTo(RectTransform* child);
  // The content child whose centre is nearest the viewport's centre.
  RectTransform* NearestChild();
  void StopMovement();

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

 protected:
  void LateUpdate() override;

 private:
  RectTransform* View();
  // How far the content must move to be back within bounds (viewport units).
  Vec2 Offset(Vec2 extraMove);
  void MoveContent(Vec2 delta);
  Vec2 ViewportLocal(Vec2 screen);
  Vec2 ChildCentreInView(RectTransform* child);

  Vec2 velocity_{};
  bool dragging_ = false;
  bool snapping_ = false;
  Vec2 snapShift_{};  // remaining content move of the glide
  Vec2 pointerStart_{};
  Vec2 contentStart_{};
  Vec2 previousContent_{};
  bool havePrevious_ = false;
};

}  // namespace engine::ui
