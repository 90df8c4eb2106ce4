/*
 * Builds the consent canvas in code and hands the player's choice to a callback once. Spawn
 * creates the objects and wires both buttons to Close, which marks the popup as answered, destroys
 * it and then calls the callback.
 */
#include "core/startup/ConsentPopup.h"

#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UiFactory.h"

namespace mk {

ConsentPopup* ConsentPopup::Spawn(Answer answer) {
  namespace ui = engine::ui::factory;
  auto* canvas = ui::MakeCanvas(kObjectName, 300);
  auto* root = canvas->gameObject();
  engine::SceneManager::DontDestroyOnLoad(root);
  ui::MakeFill(root, "Dim", engine::Color{0.f, 0.f, 0.f, 0.6f});
  ui::MakeText(root, "Text",
               "We and our partners use data to show you ads that suit you. You can accept or decline; the game "
               "works the same either way.",
               44.f, {0.5f, 0.5f}, {0.f, 200.f}, {900.f, 400.f}, engine::Color::White());
  auto* accept = ui::MakeButton(root, "Accept", "Accept", "btn_green", {0.5f, 0.5f}, {-230.f, -150.f}, {400.f, 130.f});
  auto* decline = ui::MakeButton(root, "Decline", "Decline", "btn_red", {0.5f, 0.5f}, {230.f, -150.f}, {400.f, 130.f});
  auto* popup = root->AddComponent<ConsentPopup>();
  popup->answer_ = std::move(answer);
  // The listeners go through a Ref and check it, so a click that arrives after the popup is gone
  // does nothing.
  engine::Ref<ConsentPopup> self(popup);
  accept->onClick.AddListener([self] {
    if (auto* p = self.Get()) p->OnClickAccept();
  });
  decline->onClick.AddListener([self] {
    if (auto* p = self.Get()) p->OnClickDecline();
  });
  return popup;
}

ConsentPopup* ConsentPopup::Showing() {
  for (auto* popup : engine::SceneManager::FindObjectsOfType<ConsentPopup>()) {
    // An answered popup no longer counts as showing, even if the search still finds it.
    if (!popup->answered_) return popup;
  }
  return nullptr;
}

void ConsentPopup::Close(bool accepted) {
  // A second click, such as Decline right after Accept, must not call the callback again.
  if (answered_) return;
  answered_ = true;
  engine::Destroy(gameObject());
  if (answer_) answer_(accepted);
}

}  // namespace mk
