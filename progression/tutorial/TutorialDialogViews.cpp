/*
 * Shows the tutorial's speech bubbles in answer to TutorialDialog messages. The base class reads
 * the message: parameter 0 picks the view by dialogType and parameter 1 is the text. The picked
 * view's Show then takes its NPC states and sprite names from the later parameters. A view of
 * another type hides, so one message both opens a bubble and clears the rest.
 */
#include "progression/tutorial/TutorialDialogViews.h"

#include "core/messaging/MessageManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace mk {

void DialogViewBase::Awake() {
  if (dialogPanel) dialogPanel->SetActive(false);
  if (auto* bus = MessageManager::Instance()) {
    bus->AddSubcriber(WexelMessageType::TutorialDialog, this);
    listening_ = true;
  }
}

void DialogViewBase::OnDestroy() { StopListening(); }

void DialogViewBase::StopListening() {
  // Makes a second call do nothing: OnDestroy after a -2 signal has no subscription left to
  // remove.
  if (!listening_) return;
  listening_ = false;
  if (auto* bus = MessageManager::Instance()) bus->RemoveSubcriber(WexelMessageType::TutorialDialog, this);
}

void DialogViewBase::Handle(const Message& message) {
  if (message.type != WexelMessageType::TutorialDialog) return;
  const int* type = message.Get<int>(0);
  if (!type) return;
  // A -2 goes on to the comparison below, so a view with another dialogType also hides, and it
  // hears no later message.
  if (*type == -2) StopListening();
  if (*type != dialogType) {
    Hide();
    return;
  }
  if (const auto* text = message.Get<std::string>(1); text && dialog) dialog->text = *text;
  Show(message);
}

void DialogViewBase::Hide() {
  // Messages for other views keep arriving while this one is hidden; the check keeps "Disappear"
  // from playing again.
  if (!dialogPanel || !dialogPanel->activeSelf()) return;
  animator.Play("Disappear");
  dialogPanel->SetActive(false);
}

std::string DialogViewBase::Sprite(const std::string& name) const {
  // With sprNPC {"", "a", "b"}, "b" gives "b", while an unknown or empty name gives "a".
  for (const auto& s : sprNPC) {
    if (!s.empty() && s == name) return s;
  }
  for (const auto& s : sprNPC) {
    if (!s.empty()) return s;
  }
  return {};
}

void DialogController::Show(const Message& message) {
  if (dialogPanel && dialogPanel->activeSelf()) {
    // Already showing: a small bump tells the player the text changed.
    if (dialogPanel->ChildCount() > 0) {
      auto& first = dialogPanel->Child(0)->transform();
      engine::Tween::Scale(first, 1.01f, 0.15f).SetUpdate(true).SetLoops(2, engine::LoopType::Yoyo);
    }
    animator.Play("Bump");
  } else {
    if (dialogPanel) dialogPanel->SetActive(true);
    animator.Play("Appear");
  }
  // Without a third parameter the picture stays as it was.
  if (message.Count() > 2 && NPCImage) {
    const auto* name = message.Get<std::string>(2);
    const std::string sprite = Sprite(name ? *name : std::string());
    if (!sprite.empty()) NPCImage->SetSprite(engine::art::kInterfaceAtlas, sprite);
  }
}

void ConversationDialogController::Show(const Message& message) {
  const auto* text = message.Get<std::string>(1);
  engine::Log::Debug("ConversationDialogController {}", text ? *text : std::string());
  if (dialogPanel && !dialogPanel->activeSelf()) {
    dialogPanel->SetActive(true);
    animator.Play("Appear");
  }
  auto status = [&](std::size_t i) {
    const int* s = message.Get<int>(i);
    return s ? *s : 0;
  };
  auto image = [&](std::size_t i) {
    const auto* s = message.Get<std::string>(i);
    return s ? *s : std::string();
  };
  if (message.Count() > 3) UpdateNpc(npc1, status(2), image(3));
  // Hiding leaves npc2.currentState as it was; UpdateNpc tests whether the object is active first,
  // so a returning NPC still plays an appear state.
  if (message.Count() < 6) {
    if (npc2.go) npc2.go->SetActive(false);
  } else {
    UpdateNpc(npc2, status(4), image(5));
  }
}

// State 0 hides, 2 listens. States 1, 2, 2 on a hidden NPC play NPC1Appear, then NPC1Listen, then
// nothing.
void ConversationDialogController::UpdateNpc(Npc& npc, int s, const std::string& image) {
  const bool shown = npc.go && npc.go->activeSelf();
  if (s == 0) {
    if (npc.go) npc.go->SetActive(false);
  } else if (!shown) {
    if (npc.go) npc.go->SetActive(true);
    npc.ani.Play(s == 2 ? "NPC1AppearListen" : "NPC1Appear");
  } else if (s == 2 && npc.currentState != 2) {
    npc.ani.Play("NPC1Listen");
  } else if (s == 1) {
    npc.ani.Play("NPC1Appear");
  }
  const std::string sprite = Sprite(image);
  if (!sprite.empty()) {
    if (npc.image) npc.image->SetSprite(engine::art::kInterfaceAtlas, sprite);
    if (npc.imageOff) npc.imageOff->SetSprite(engine::art::kInterfaceAtlas, sprite);
  }
  npc.currentState = s;
}

}  // namespace mk
