#pragma once

#include <string>
#include <vector>

#include "core/messaging/Message.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace mk {

// What a view's bubble and NPCs played last, readable by tests and the driver
// ("Appear", "Disappear", "NPC1Appear", "NPC1AppearListen", "NPC1Listen").
struct ViewAnimations {
  std::vector<std::string> played;
  void Play(const std::string& state) { played.push_back(state); }
};

// The part both views share: listening to TutorialDialog from creation to
// destruction, hiding on another type, and the -2 signal that stops listening.
class DialogViewBase : public engine::Component, public IMessageHandle {
 public:
  int dialogType = 0;
  engine::Ref<engine::ui::Text> dialog;
  engine::Ref<engine::GameObject> dialogPanel;
  ViewAnimations animator;
  std::vector<std::string> sprNPC;  // the NPC sprite names of the interface atlas ("" skipped)
  bool listening() const { return listening_; }

  void Handle(const Message& message) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
  virtual void Show(const Message& message) = 0;
  void Hide();
  // The sprite named `name`, else the first non-empty one, else empty.
  std::string Sprite(const std::string& name) const;

 private:
  void StopListening();
  bool listening_ = false;
};

// The one-NPC view: a guide character beside a speech bubble.
class DialogController final : public DialogViewBase {
 public:
  engine::Ref<engine::ui::Image> NPCImage;

 protected:
  void Show(const Message& message) override;
};

// The two-NPC view.
class ConversationDialogController final : public DialogViewBase {
 public:
  struct Npc {
    ViewAnimations ani;
    engine::Ref<engine::GameObject> go;
    engine::Ref<engine::ui::Image> image, imageOff;
    int currentState = 0;
  };
  Npc npc1, npc2;

 protected:
  void Show(const Message& message) override;

 private:
  void UpdateNpc(Npc& npc, int status, const std::string& image);
};

}  // namespace mk
