/*
 * Turns pointer events, typed text and selection into the state of buttons, toggles, sliders and
 * text boxes. Handlers and setters change that state and raise events at once, while LateUpdate
 * copies it to the graphics and rectangles. Presses, clicks and drags pass IsInteractable first,
 * whereas SetIsOn, SetValue and SetText also work on a disabled control. A toggle and its group
 * point at each other, and SetGroup keeps both ends in step. A text box stores no focus of its
 * own: it is focused while the EventSystem has its object selected.
 */
#include "platform/ui/Controls.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine::ui {

// ---- Selectable

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  // Only the list of groups is cached. Their enabled and interactable flags are read on every
  // call, so switching one takes effect without a new structure version.
  if (groupsStructure_ != GameObject::StructureVersion()) {
    groupsAbove_.clear();
    for (GameObject* go = gameObject(); go; go = go->parent()) {
      if (!go->GetComponent<CanvasGroup>()) continue;
      for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) groupsAbove_.push_back({g, false});
      groupsAbove_.back().lastOnObject = true;
    }
    groupsStructure_ = GameObject::StructureVersion();
  }
  bool stop = false;
  for (const GroupAbove& above : groupsAbove_) {
    CanvasGroup* g = above.group;
    if (g->enabled()) {
      if (!g->interactable) return false;
      stop = stop || g->ignoreParentGroups;
    }
    // ignoreParentGroups ends the walk only after the last group on the same object, so another
    // group there can still refuse. A disabled group neither refuses nor stops the walk.
    if (above.lastOnObject && stop) break;
  }
  return true;
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) pressed_ = true;
}
void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }
void Selectable::OnPointerEnter(PointerEventData&) { hovered_ = true; }
void Selectable::OnPointerExit(PointerEventData&) {
  hovered_ = false;
  // Sliding off drops the pressed state; coming back with the pointer still down restores only the
  // hover.
  pressed_ = false;
}

void Selectable::LateUpdate() {
  if (!tint || !targetGraphic) return;
  if (!IsInteractable()) {
    targetGraphic->tint = disabledColor;
  } else if (pressed_) {
    targetGraphic->tint = pressedColor;
  } else if (hovered_) {
    targetGraphic->tint = highlightedColor;
  } else {
    targetGraphic->tint = normalColor;
  }
}

// ---- Button

void Button::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

// ---- Toggle

void Toggle::SetIsOn(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  // isOn_ is already set, so handlers read the new state. Siblings go off before this toggle's own
  // event and raise theirs even when notify is false. Switching off never calls the group, which
  // ends the recursion.
  if (on && group_) group_->NotifyOn(this);
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  // Clicking the toggle that is on would leave the group without a choice.
  if (isOn_ && group_ && !group_->allowSwitchOff) return;
  SetIsOn(!isOn_);
}

void Toggle::LateUpdate() {
  Selectable::LateUpdate();
  if (graphic) graphic->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (group == group_) return;
  if (group_) std::erase(group_->toggles_, this);
  group_ = group;
  if (group_) group_->toggles_.push_back(this);
}

void Toggle::OnDestroy() { SetGroup(nullptr); }

void ToggleGroup::Unregister(Toggle* toggle) {
  if (toggle->group() == this) toggle->SetGroup(nullptr);
}

void ToggleGroup::OnDestroy() {
  // Clears the back pointers directly, because SetGroup would erase from toggles_ while this loop
  // walks it.
  for (Toggle* t : toggles_) t->group_ = nullptr;
  toggles_.clear();
}

void ToggleGroup::NotifyOn(Toggle* toggle) {
  for (Toggle* t : toggles_) {
    if (t != toggle) t->SetIsOn(false);
  }
}

// ---- Slider

float Slider::normalizedValue() const {
  return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.f;
}

void Slider::SetValue(float v, bool notify) {
  // std::clamp needs its low bound first, so a reversed range is put in order here.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) v = std::round(v);
  if (v == value_) return;
  value_ = v;
  if (notify) onValueChanged.Invoke(v);
}

void Slider::SetFromScreen(Vec2 screen) {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  const Rect r = rt->rect();
  if (r.width <= 0.f) return;
  // With x -50, width 200 and a press at local x 0, t is 0.25. On a 0 to 10 range that gives 2.5,
  // or 3 with wholeNumbers.
  const float t = std::clamp((rt->ScreenToLocal(screen).x - r.x) / r.width, 0.f, 1.f);
  SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromScreen(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) SetFromScreen(e.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData&) {}

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  const float t = normalizedValue();
  if (fillRect) {
    fillRect->SetAnchors({0.f, 0.f}, {t, 1.f});
    fillRect->SetSizeDelta({0.f, 0.f});
    fillRect->SetAnchoredPosition({0.f, 0.f});
  }
  if (handleRect) {
    handleRect->SetAnchors({t, 0.f}, {t, 1.f});
    handleRect->SetAnchoredPosition({0.f, 0.f});
  }
}

// ---- InputField

namespace {
// Drops the last UTF-8 character.
void PopCharacter(std::string& s) {
  while (!s.empty()) {
    const unsigned char c = s.back();
    s.pop_back();
    // UTF-8 continuation bytes look like 10xxxxxx, so the loop stops once a lead byte is gone: for
    // C3 A9 it drops A9, then C3.
    if ((c & 0xc0) != 0x80) break;
  }
}
int CountCharacters(const std::string& s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xc0) != 0x80;
  return n;
}
}  // namespace

void InputField::SetText(std::string value) {
  if (value == text_) return;
  text_ = std::move(value);
  onValueChanged.Invoke(text_);
}

bool InputField::isFocused() const {
  return EventSystem::Current().currentSelectedGameObject() == gameObject();
}

void InputField::ActivateInputField() {
  if (IsInteractable()) EventSystem::Current().SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
  if (isFocused()) EventSystem::Current().SetSelectedGameObject(nullptr);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::Update() {
  const bool focused = isFocused() && IsInteractable();
  if (focused) {
    std::string edited = text_;
    for (size_t i = 0; i < Input::textThisFrame().size();) {
      // Whole characters only, up to the limit.
      const unsigned char c = Input::textThisFrame()[i];
      // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes.
      const size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : 4;
      if (characterLimit > 0 && CountCharacters(edited) >= characterLimit) break;
      edited += Input::textThisFrame().substr(i, len);
      i += len;
    }
    if (Input::GetKeyDown(KeyCode::Backspace)) PopCharacter(edited);
    // Edits are gathered in a copy, so onValueChanged is raised at most once here, and not at all
    // when Backspace undoes the typing.
    SetText(std::move(edited));
    if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
  }
  // Focus is asked for again because Return may just have ended it. Comparing with the last update
  // also catches a selection cleared elsewhere.
  if (wasFocused_ && !isFocused()) onEndEdit.Invoke(text_);
  wasFocused_ = isFocused();
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  // The caret shows in the second half of each second (3.6 s gives 7, odd; 3.2 s gives 6, even)
  // and is never part of text_.
  if (textComponent)
    textComponent->text = text_ + (isFocused() && static_cast<int>(Time::unscaledTime() * 2) % 2 ? "|" : "");
  if (placeholder) placeholder->SetEnabled(text_.empty() && !isFocused());
}

}  // namespace engine::ui
