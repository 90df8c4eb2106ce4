#pragma once

#include <map>
#include <optional>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/ui/PointerEvents.h"

namespace engine::ui {

// Routes pointer input to interface objects. A ray at a screen point hits the
// top-most graphic with `raycastTarget` (canvases by sorting order, then the
// last drawn); canvas groups that do not block rays let it through. Handlers
// are looked up from the hit object up its parent chain.
//
// Order of one press: enter/exit as the pointer moves; down; after moving
// kDragThreshold pixels: begin drag (a drag cancels the click and the long
// press) and drag on each move; at release: up, click (when released over the
// pressed object and not dragged), drop on the object under the pointer, then
// end drag. A press held kLongPressSeconds (realtime) without moving sends a
// long press instead of the click.
class EventSystem {
 public:
  static constexpr float kDragThreshold = 10.f;
  static constexpr float kLongPressSeconds = 0.5f;

  static EventSystem& Current();

  // While false, pointer events reach no interface object (a drag under way
  // still gets its end).
  bool enabled = true;

  GameObject* Raycast(Vec2 screen);
  // Every hit, top-most first, until (and including) the first that blocks.
  std::vector<GameObject*> RaycastAll(Vec2 screen);
  // Whether the pointer (or, with -1, any pointer) is over an interface object.
  bool IsPointerOverGameObject(int pointerId = -1);

  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  void SetSelectedGameObject(GameObject* go) { selected_ = go; }

  // The pointer's last event data, or null when it is not known.
  const PointerEventData* Pointer(int pointerId) const;

  // Called by Input for each queued event, and once per frame with the realtime.
  void PointerDown(int pointerId, Vec2 screen, double now);
  void PointerMove(int pointerId, Vec2 screen);
  void PointerUp(int pointerId, Vec2 screen);
  void Tick(double now);
  void Reset();

  // An object's rectangle centre in screen pixels (its position when it has
  // no rectangle), after bringing the layout up to date; none for null.
  static std::optional<Vec2> ScreenCentre(GameObject* object);

 private:
  struct PointerState {
    PointerEventData data;
    Ref<GameObject> enter, press, rawPress, drag, longPress;
    bool pressed = false;
    bool longPressFired = false;
    double pressedAt = 0.0;
  };
  void Refresh(PointerState& s);
  void UpdateHover(PointerState& s, GameObject* hit);

  std::map<int, PointerState> pointers_;
  Ref<GameObject> selected_;
};

}  // namespace engine::ui
