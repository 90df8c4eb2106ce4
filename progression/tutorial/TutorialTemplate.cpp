/*
 * Builds the frame a tutorial runs in: a root canvas holding the step machine and, beside it, an
 * overlay with the guide's dialog and the hand. The caller creates it, adds steps and their tap
 * layers, then calls Begin. Until then the steps object is inactive, so no step is entered half
 * built. Destroying the root ends the tutorial and sets the time scale back to 1.
 */
#include "progression/tutorial/TutorialTemplate.h"

#include "platform/GameObject.h"
#include "platform/ObjectStateMachine.h"
#include "platform/Time.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UiFactory.h"
#include "progression/tutorial/TutorialArt.h"
#include "progression/tutorial/TutorialBoardSteps.h"
#include "progression/tutorial/TutorialDialogViews.h"
#include "progression/tutorial/TutorialSteps.h"

namespace mk {

namespace ui = engine::ui::factory;
using engine::ui::RectTransform;

namespace {
constexpr int kDialogOrder = 230;  // the guide and the hand draw over the lifted cells
const engine::Color kMaskColor{0.05f, 0.03f, 0.08f, 0.5f};
}  // namespace

TutorialTemplate* TutorialTemplate::Create(std::string_view id) {
  EnsureTutorialArt();
  auto* root = ui::MakeCanvas("Tutorial" + std::string(id), kTutorialMaskOrder)->gameObject();
  auto* tutorial = root->AddComponent<TutorialTemplate>();
  tutorial->tutId = std::string(id);
  auto* machineRect = RectTransform::Create("StateMachine", root);
  machineRect->Stretch();
  tutorial->steps = machineRect->gameObject();
  // Switched off before the machine is added, so the machine cannot start while it has no steps;
  // Begin switches it on.
  tutorial->steps->SetActive(false);
  tutorial->machine = tutorial->steps->AddComponent<engine::ObjectStateMachine>();

  // A sibling of the machine rather than a step, so the dialog and the hand stay available while
  // steps change.
  auto* overlay = RectTransform::Create("Dialog", root);
  overlay->Stretch();
  auto* overlayCanvas = overlay->gameObject()->AddComponent<engine::ui::Canvas>();
  overlayCanvas->overrideSorting = true;
  overlayCanvas->sortingOrder = kDialogOrder;

  // The guide at the bottom left, the bubble to the right of the guide's face.
  auto* panel = RectTransform::Create("DialogPanel", overlay->gameObject());
  // Hangs from the bottom centre; 250 is also the default height in DialogPlacementTutorial.
  panel->Place({0.5f, 0.f}, {0.f, 250.f}, {1040.f, 380.f});
  auto* bubble = ui::MakeImage(panel->gameObject(), "Bubble", engine::art::kInterfaceAtlas, "tut_bubble",
                               {1.f, 0.5f}, {-10.f, 20.f}, {760.f, 300.f});
  bubble->type = engine::ui::Image::Type::Sliced;
  // The bubble, text, guide and hand all ignore raycasts, so a tap on them reaches the continue
  // area or target underneath.
  bubble->raycastTarget = false;
  auto* text = ui::MakeText(bubble->gameObject(), "Text", "", 44.f, {0.5f, 0.5f}, {10.f, 4.f}, {660.f, 240.f},
                            engine::Color::FromRgb(0x45291E));
  text->alignment = engine::ui::TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  auto* guide = ui::MakeImage(panel->gameObject(), "Guide", engine::art::kInterfaceAtlas, "tut_guide",
                              {0.f, 0.5f}, {20.f, 0.f}, {256.f, 320.f});
  guide->raycastTarget = false;
  auto* view = overlay->gameObject()->AddComponent<DialogController>();
  view->dialogType = 1;
  view->dialog = text;
  view->dialogPanel = panel->gameObject();
  view->NPCImage = guide;
  view->sprNPC = {"tut_guide"};
  // Only the panel is hidden. The view sits on the overlay, which stays active.
  panel->gameObject()->SetActive(false);
  tutorial->dialogView = view;

  auto* hand = ui::MakeImage(overlay->gameObject(), "Hand", engine::art::kInterfaceAtlas, "hand",
                             {0.5f, 0.5f}, {0.f, 0.f}, {150.f, 150.f});
  hand->raycastTarget = false;
  hand->gameObject()->SetActive(false);
  tutorial->hand = hand->gameObject();
  return tutorial;
}

engine::GameObject* TutorialTemplate::AddStep(std::string name) {
  auto* rect = RectTransform::Create(std::move(name), steps);
  rect->Stretch();
  // Inactive, so that switching on the parent in Begin does not enable all steps at once.
  rect->gameObject()->SetActive(false);
  return rect->gameObject();
}

engine::GameObject* TutorialTemplate::AddMask(engine::GameObject* step) {
  auto* mask = ui::MakeFill(step, "Mask", kMaskColor);
  return mask->gameObject();
}

engine::GameObject* TutorialTemplate::AddContinue(engine::GameObject* step) {
  // Uses the mask's colour, so this area dims the screen by itself; a step that also has a mask is
  // darkened twice.
  auto* area = ui::MakeFill(step, "BtnContinue", kMaskColor);
  auto* button = area->gameObject()->AddComponent<engine::ui::Button>();
  // The listener holds a reference it can test, in case the step is gone by the time of a tap.
  engine::Ref<engine::GameObject> owner = step;
  button->onClick.AddListener([owner] {
    if (!owner) return;
    // The component is looked up at tap time, so it may be added after this call. The first kind
    // found takes the tap.
    if (auto* dialog = owner->GetComponent<GreetingTutorialState>())
      dialog->OnClickChangeState();
    else if (auto* talk = owner->GetComponent<ConversationTutorialState>())
      talk->OnClickChangeState();
    else if (auto* story = owner->GetComponent<StoryState>())
      story->OnClickChangeState();
  });
  return area->gameObject();
}

void TutorialTemplate::Begin() { steps->SetActive(true); }

// Applies to every ending, and resets the scale even if something other than a step had changed
// it.
void TutorialTemplate::OnDestroy() {
  // However a tutorial ends, the game runs on.
  engine::Time::SetTimeScale(1.f);
}

}  // namespace mk
