#pragma once

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRuntime.h"

namespace engine::ui::testing {

// An application with the toolkit hooked in and a 1080 x 1920 screen, so
// reference units are screen pixels.
class UiFixture {
 public:
  UiFixture() { Screen::Reset(); }
  ~UiFixture() { Screen::Reset(); }

  void Frame(float dt = 1.f / 60.f) { app.RunFrame(dt); }

  Application app;
  UiRuntime runtime{app};
};

// A rectangle with a hit-testable image: `position` is its centre relative
// to the parent's centre.
inline Image* Box(GameObject* parent, const std::string& name, Vec2 position, Vec2 size) {
  return factory::MakeImage(parent, name, "", "", {0.5f, 0.5f}, position, size);
}

// Records the pointer events one object receives, as "name:Event".
class EventLog : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler,
                 public ILongPressHandler {
 public:
  explicit EventLog(std::vector<std::string>* log) : log_(log) {}
  void OnPointerDown(PointerEventData&) override { Add("Down"); }
  void OnPointerUp(PointerEventData&) override { Add("Up"); }
  void OnPointerClick(PointerEventData&) override { Add("Click"); }
  void OnPointerEnter(PointerEventData&) override { Add("Enter"); }
  void OnPointerExit(PointerEventData&) override { Add("Exit"); }
  void OnBeginDrag(PointerEventData&) override { Add("BeginDrag"); }
  void OnDrag(PointerEventData&) override { Add("Drag"); }
  void OnEndDrag(PointerEventData&) override { Add("EndDrag"); }
  void OnDrop(PointerEventData&) override { Add("Drop"); }
  void OnLongPress(PointerEventData&) override { Add("LongPress"); }

 private:
  void Add(const char* what) { log_->push_back(gameObject()->name() + ":" + what); }
  std::vector<std::string>* log_;
};

}  // namespace engine::ui::testing
