#pragma once

#include <functional>
#include <string>

#include "platform/Math.h"
#include "platform/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
}
}  // namespace engine

namespace mk {

class GreetingTutorialState;
class TutorialTemplate;

// The pieces the catalogue's templates are put together from.
namespace tutorial_build {

// A line from the guide that neither pauses nor waits for a tap of its own.
GreetingTutorialState* Say(engine::GameObject* step, const std::string& key);
// A glowing tap area that the step's component places over the game's own button.
engine::ui::Button* GoButton(engine::GameObject* step, const std::string& name, engine::Vec2 size,
                             std::function<void()> onClick);
// A button under the bubble (`key` is its label) that continues the dialog of its step.
engine::ui::Button* ContinueButton(engine::GameObject* step, GreetingTutorialState* dialog,
                                   const std::string& name, const std::string& key, engine::Vec2 position);
// "OK" under the bubble.
void OkButton(engine::GameObject* step, GreetingTutorialState* dialog);
// The last step that hides the guide and ends the template, then starts the machine.
void Finish(TutorialTemplate* tut);

// A call of `method` on `component` for as long as the component lives.
template <class T>
std::function<void()> Call(T* component, void (T::*method)()) {
  engine::Ref<T> ref = component;
  return [ref, method] {
    if (auto* c = ref.Get()) (c->*method)();
  };
}

}  // namespace tutorial_build
}  // namespace mk
