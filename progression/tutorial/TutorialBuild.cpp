/*
 * Supplies the small parts from which tutorial templates are assembled: a guide line, a glowing
 * tap area, buttons that continue a dialog, and the closing step. A builder creates a template,
 * adds steps, fills them with these parts and calls Finish last. Button callbacks hold references
 * to their dialog, so a tap after the step is destroyed does nothing.
 */
#include "progression/tutorial/TutorialBuild.h"

#include "platform/GameObject.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UiFactory.h"
#include "progression/tutorial/TutorialSteps.h"
#include "progression/tutorial/TutorialTemplate.h"

namespace mk::tutorial_build {

namespace factory = engine::ui::factory;

GreetingTutorialState* Say(engine::GameObject* step, const std::string& key) {
  auto* dialog = step->AddComponent<GreetingTutorialState>();
  dialog->dialogType = 1;
  dialog->key = key;
  // The game keeps running under the line, so the player can act while reading.
  dialog->shouldPauseGame = false;
  return dialog;
}

engine::ui::Button* GoButton(engine::GameObject* step, const std::string& name, engine::Vec2 size,
                             std::function<void()> onClick) {
  // It starts at the centre of the step with no offset; the component that knows the real button
  // moves it there. The image must keep taking taps, since the button on it relies on them.
  auto* image = factory::MakeImage(step, name, engine::art::kInterfaceAtlas, "tut_frame", {0.5f, 0.5f},
                                   {0.f, 0.f}, size);
  auto* button = image->gameObject()->AddComponent<engine::ui::Button>();
  button->onClick.AddListener(std::move(onClick));
  return button;
}

engine::ui::Button* ContinueButton(engine::GameObject* step, GreetingTutorialState* dialog,
                                   const std::string& name, const std::string& key, engine::Vec2 position) {
  auto* button =
      factory::MakeButton(step, name, TutorialText(key), "btn_green", {0.5f, 0.f}, position, {220.f, 100.f});
  engine::Ref<GreetingTutorialState> ref = dialog;
  button->onClick.AddListener([ref] {
    if (ref) ref->OnClickChangeState();
  });
  return button;
}

void OkButton(engine::GameObject* step, GreetingTutorialState* dialog) {
  ContinueButton(step, dialog, "BtnOk", "txt_ok", {330.f, 110.f});
}

// Call this after the other steps have been added: it appends the closing step, where the dialog
// is hidden and the template ends, and starts the machine at once.
void Finish(TutorialTemplate* tut) {
  auto* last = tut->AddStep("Done");
  last->AddComponent<HideTutorialDialog>();
  last->AddComponent<TutorialEndState>();
  tut->Begin();
}

}  // namespace mk::tutorial_build
