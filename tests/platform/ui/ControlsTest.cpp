/*
 * Drives toggles, a slider, a text field and buttons the way a player would, with simulated
 * pointer and key input on widgets built under one canvas. The tests send input through Input,
 * call Frame() to have it handled, then check the control's state and what its listeners heard.
 * Group membership, focus and tint carry over from one frame to the next, so the steps inside a
 * test build on each other and can't be reordered.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using namespace engine::ui::testing;

namespace {

class Controls : public ::testing::Test, public UiFixture {
 protected:
  void SetUp() override { canvas = factory::MakeCanvas("C"); }
  template <class T>
  T* Widget(const std::string& name, Vec2 pos, Vec2 size) {
    // The control is added to the object that already carries the Box image. That image gives the
    // control an area to press, and it is what a Button ends up with as its targetGraphic.
    return Box(canvas->gameObject(), name, pos, size)->gameObject()->template AddComponent<T>();
  }
  // The result is dereferenced unchecked, so the component's object must have a screen centre. It
  // can be asked for before the first Frame(), as the tests do right after creating a widget.
  Vec2 Centre(Component* c) { return *EventSystem::ScreenCentre(c->gameObject()); }
  Canvas* canvas = nullptr;
};

TEST_F(Controls, TogglesOfAGroupSwitchEachOtherOff) {
  auto* group = canvas->gameObject()->AddComponent<ToggleGroup>();
  Toggle* a = Widget<Toggle>("A", {-200.f, 0.f}, {100.f, 100.f});
  Toggle* b = Widget<Toggle>("B", {200.f, 0.f}, {100.f, 100.f});
  // A joins through the group and B through its own setter, so the same taps cover both ways in.
  group->Register(a);
  b->SetGroup(group);  // naming the group is joining it
  std::vector<std::pair<std::string, bool>> changes;
  a->onValueChanged.AddListener([&](bool on) { changes.push_back({"A", on}); });
  b->onValueChanged.AddListener([&](bool on) { changes.push_back({"B", on}); });
  Input::Tap(Centre(a));
  Frame();
  Input::Tap(Centre(b));
  Frame();
  EXPECT_FALSE(a->isOn());
  EXPECT_TRUE(b->isOn());
  Input::Tap(Centre(b));  // the group keeps one on
  Frame();
  EXPECT_TRUE(b->isOn());
  // The toggle going off reports before the one coming on. The third tap adds no entry, because B
  // was already on and stayed on.
  EXPECT_EQ(changes, (std::vector<std::pair<std::string, bool>>{{"A", true}, {"A", false}, {"B", true}}));
}

TEST_F(Controls, AToggleLeavesItsGroupWhenItOrTheGroupIsGone) {
  auto* group = canvas->gameObject()->AddComponent<ToggleGroup>();
  Toggle* a = Widget<Toggle>("A", {-200.f, 0.f}, {100.f, 100.f});
  Toggle* b = Widget<Toggle>("B", {200.f, 0.f}, {100.f, 100.f});
  a->SetGroup(group);
  b->SetGroup(group);
  // B is the one switched on when its object is destroyed, so the group's last known choice is
  // gone by the time A is switched on.
  b->SetIsOn(true);
  engine::Destroy(b->gameObject());
  Frame();
  a->SetIsOn(true);  // no sibling left to switch off
  EXPECT_TRUE(a->isOn());
  // Only the group component is destroyed here; the canvas on the same object and both toggles'
  // parent stay.
  engine::Destroy(group);
  Frame();
  EXPECT_EQ(a->group(), nullptr);
  // A is the only toggle left and it is on. With no group to keep one on, it can be switched off.
  a->SetIsOn(false);
  EXPECT_FALSE(a->isOn());
}

TEST_F(Controls, SliderFollowsThePressAndTheDrag) {
  Slider* s = Widget<Slider>("S", {}, {400.f, 50.f});
  s->minValue = 0.f;
  s->maxValue = 10.f;
  s->wholeNumbers = true;
  std::vector<float> values;
  s->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  // The slider is 400 wide, so 100 left of its centre is 100 / 400 = 0.25 of the range 0 to 10,
  // which is 2.5 before rounding.
  Input::PointerDown(0, Centre(s) + Vec2{-100.f, 0.f});  // a quarter of the way
  // 300 right of the centre is 100 beyond the right end, so the value is held at maxValue. The
  // release at the same point reports nothing more, which is why two values are expected.
  Input::PointerMove(0, Centre(s) + Vec2{300.f, 0.f});   // past the end
  Input::PointerUp(0, Centre(s) + Vec2{300.f, 0.f});
  Frame();
  EXPECT_EQ(values, (std::vector<float>{3.f, 10.f}));  // 2.5 rounds to the nearest whole number
  s->interactable = false;
  // The left end stands for 0, so a value still at 10 shows that the tap was ignored.
  Input::Tap(Centre(s) + Vec2{-200.f, 0.f});
  Frame();
  EXPECT_FLOAT_EQ(s->value(), 10.f);
}

TEST_F(Controls, InputFieldEditsWhileFocusedWithinItsLimit) {
  InputField* field = Widget<InputField>("Field", {}, {400.f, 80.f});
  // The limit counts characters, not bytes: "héllo" is five characters but six bytes in UTF-8.
  // Backspace has to step over whole characters for the same reason.
  field->characterLimit = 5;
  std::string ended;
  field->onEndEdit.AddListener([&](const std::string& t) { ended = t; });
  // Text that arrives without focus is dropped, not kept for later; otherwise it would turn up in
  // the field after the tap below.
  Input::TextInput("ignored");
  Frame();
  EXPECT_EQ(field->text(), "") << "not focused yet";
  Input::Tap(Centre(field));
  Frame();
  ASSERT_TRUE(field->isFocused());
  Input::TextInput("héllo world");
  Frame();
  EXPECT_EQ(field->text(), "héllo");
  Input::KeyDown(KeyCode::Backspace);
  Input::KeyUp(KeyCode::Backspace);
  Frame();
  EXPECT_EQ(field->text(), "héll");
  Input::KeyDown(KeyCode::Return);
  Frame();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, "héll");
  // A press elsewhere also ends the edit.
  Input::Tap(Centre(field));
  Frame();
  // The field is 400 x 80 around the screen centre, so a point near the corner is well outside it.
  Input::Tap({10.f, 10.f});
  Frame();
  Frame();
  EXPECT_FALSE(field->isFocused());
}

TEST_F(Controls, PressedButtonsTintTheirGraphicAndDisabledOnesFade) {
  Button* button = Widget<Button>("B", {}, {200.f, 100.f});
  // Nothing here assigns targetGraphic; the button found the image on its own object.
  Graphic* g = button->targetGraphic;
  ASSERT_NE(g, nullptr);
  Input::PointerDown(0, Centre(button));
  Frame();
  EXPECT_EQ(g->tint, button->pressedColor);
  Input::PointerUp(0, Centre(button));
  Frame();
  EXPECT_EQ(g->tint, button->normalColor);
  button->interactable = false;
  Frame();
  EXPECT_EQ(g->tint, button->disabledColor);
  // The tint has to reach the colour that is drawn, not just the field, or a disabled button would
  // look unchanged.
  EXPECT_EQ(g->DrawColor(1.f).a, button->disabledColor.a);
}

// Whether a button answers follows every change of the canvas groups above
// it: their flags, adding and removing them, and moving the button.
TEST_F(Controls, InteractableFollowsTheCanvasGroupsAboveTheButton) {
  GameObject* panel = Box(canvas->gameObject(), "Panel", {}, {600.f, 600.f})->gameObject();
  GameObject* inner = Box(panel, "Inner", {}, {400.f, 400.f})->gameObject();
  GameObject* elsewhere = Box(canvas->gameObject(), "Elsewhere", {}, {10.f, 10.f})->gameObject();
  Button* button = Box(inner, "B", {}, {200.f, 100.f})->gameObject()->AddComponent<Button>();
  Frame();
  // The group is added after a frame has run, so the button has already settled without one and
  // must notice the newcomer.
  auto* outerGroup = panel->AddComponent<CanvasGroup>();
  CanvasGroup* innerGroup = nullptr;
  struct Step {
    const char* what;
    std::function<void()> make;
    bool interactable;
  };
  // The steps are cumulative: each starts from what the previous ones left. The outer group stays
  // turned off from the second step on, so the later results depend on whether that group is
  // enabled, hidden by a nearer one or still a parent. Reordering the rows changes the expected
  // values.
  const Step steps[] = {
      {"an interactable group above", [] {}, true},
      {"the group turned off", [&] { outerGroup->interactable = false; }, false},
      {"the group disabled", [&] { outerGroup->SetEnabled(false); }, true},
      {"the group enabled", [&] { outerGroup->SetEnabled(true); }, false},
      {"a nearer group ignoring its parents",
       [&] {
         // innerGroup is filled in when this step runs and read by the next one, which works
         // because both lambdas capture the variable by reference.
         innerGroup = inner->AddComponent<CanvasGroup>();
         innerGroup->ignoreParentGroups = true;
       },
       true},
      {"the nearer group removed", [&] { app.Destroy(innerGroup); }, false},
      {"the button moved out from under the group", [&] { button->gameObject()->SetParent(elsewhere); },
       true},
      {"a second group on its new parent, turned off",
       [&] {
         // Two groups share one object and only the second is off, so looking at just the first
         // group found would give the wrong answer.
         elsewhere->AddComponent<CanvasGroup>();
         elsewhere->AddComponent<CanvasGroup>()->interactable = false;
       },
       false},
  };
  for (const Step& s : steps) {
    s.make();
    Frame();
    EXPECT_EQ(button->IsInteractable(), s.interactable) << s.what;
    // The tint is checked along with the flag, since a button could answer correctly and still
    // show its old colour.
    EXPECT_EQ(button->targetGraphic->tint == button->disabledColor, !s.interactable) << s.what;
  }
}

}  // namespace
