#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

namespace engine::ui {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Text;

// Base of the widgets a player presses. It tints its target graphic by state
// and is interactable only when it and every canvas group above it are.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  bool interactable = true;
  Graphic* targetGraphic = nullptr;
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  bool tint = true;  // off: the target graphic keeps its own colour

  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  bool pressed_ = false;
  bool hovered_ = false;
  // The canvas groups from this object up, nearest first, each marked when it is
  // the last on its object; kept until the hierarchy or any components change.
  struct GroupAbove {
    CanvasGroup* group;
    bool lastOnObject;
  };
  mutable std::vector<GroupAbove> groupsAbove_;
  mutable std::uint64_t groupsStructure_ = ~std::uint64_t{0};
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;
  void OnPointerClick(PointerEventData& e) override;
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Graphic* graphic = nullptr;  // the check mark, shown while on
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on, bool notify = true);
  void OnPointerClick(PointerEventData& e) override;
  // Joining a group and being one of its members are the same step, so a
  // toggle that names a group is always switched off by its siblings.
  ToggleGroup* group() const { return group_; }
  void SetGroup(ToggleGroup* group);

 protected:
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  bool isOn_ = false;
  ToggleGroup* group_ = nullptr;
};

// At most one toggle of the group is on.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  void NotifyOn(Toggle* toggle);
  void Register(Toggle* toggle) { toggle->SetGroup(this); }
  void Unregister(Toggle* toggle);

 protected:
  void OnDestroy() override;

 private:
  friend class Toggle;
  std::vector<Toggle*> toggles_;
};

// A value between min and max chosen by pressing or dragging along the
// rectangle, left to right. The fill rectangle grows with the value and the
// handle follows it.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  float minValue = 0.f;
  float maxValue = 1.f;
  bool wholeNumbers = false;
  RectTransform* fillRect = nullptr;
  RectTransform* handleRect = nullptr;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v, bool notify = true);
  float normalizedValue() const;

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;

 protected:
  void LateUpdate() override;

 private:
  void SetFromScreen(Vec2 screen);
  float value_ = 0.f;
};

// A one-line text box: a press focuses it; typed text and Backspace edit it;
// Return ends the edit.
class InputField : public Selectable, public IPointerClickHandler {
 public:
  Text* textComponent = nullptr;
  Text* placeholder = nullptr;
  int characterLimit = 0;  // 0: none
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(std::string value);
  bool isFocused() const;
  void ActivateInputField();
  void DeactivateInputField();
  void OnPointerClick(PointerEventData& e) override;

 protected:
  void Update() override;
  void LateUpdate() override;

 private:
  std::string text_;
  bool wasFocused_ = false;
};

}  // namespace engine::ui
