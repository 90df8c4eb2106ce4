#pragma once

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace engine::ui {

// What a pointer handler learns about the pointer. Positions are screen
// pixels (origin bottom-left, y up).
struct PointerEventData {
  int pointerId = 0;  // touches 0, 1, …; the mouse is -1
  Vec2 position;
  Vec2 delta;             // since the previous event of this pointer
  Vec2 pressPosition;     // where it went down
  float pressTime = 0.f;  // realtime of the press
  int clickCount = 0;
  bool dragging = false;
  bool eligibleForClick = false;
  GameObject* pointerEnter = nullptr;     // the object under the pointer (top-most target)
  GameObject* pointerPress = nullptr;     // the object that took the press
  GameObject* pointerDrag = nullptr;      // the object being dragged
  GameObject* rawPointerPress = nullptr;  // the object hit at the press, handler or not
  // Lets the one handler decide that no further object should get the event.
  bool used = false;
  void Use() { used = true; }
};

// Components implement the events they want; the event system finds the first
// object on the parent chain of the hit whose enabled component implements it.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData& e) = 0;
};
// A press held in place for EventSystem::kLongPressSeconds; the click that
// would follow the release is then not sent.
class ILongPressHandler {
 public:
  virtual ~ILongPressHandler() = default;
  virtual void OnLongPress(PointerEventData& e) = 0;
};

}  // namespace engine::ui
