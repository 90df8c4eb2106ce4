#pragma once

#include <string>
#include <string_view>

#include "platform/Component.h"

namespace engine {
class GameObject;
class ObjectStateMachine;
}  // namespace engine

namespace mk {

class DialogController;

// The root of a running tutorial: its own canvas above the screens (below the
// popups), the step machine, the guide's dialog view and the hand.
class TutorialTemplate final : public engine::Component {
 public:
  std::string tutId;
  engine::ObjectStateMachine* machine = nullptr;
  DialogController* dialogView = nullptr;
  engine::GameObject* hand = nullptr;
  engine::GameObject* steps = nullptr;

  // The root object named "Tutorial<id>" in the scene being built or the active one.
  static TutorialTemplate* Create(std::string_view id);
  // A new, inactive step object under the machine; the machine enters the first one.
  engine::GameObject* AddStep(std::string name);
  // A dimming layer over the step that swallows taps ("Mask").
  engine::GameObject* AddMask(engine::GameObject* step);
  // A full-screen tap area over the step that continues its dialog ("BtnContinue").
  engine::GameObject* AddContinue(engine::GameObject* step);
  // Starts the machine once every step is in place.
  void Begin();

 protected:
  void OnDestroy() override;
};

}  // namespace mk
