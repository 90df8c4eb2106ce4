#pragma once

#include <string>

#include "core/messaging/Message.h"
#include "platform/Component.h"
#include "platform/Routine.h"

namespace mk {

// Loads a configured scene 100 ms after a scene change has finished; the
// "Reset" scene carries the game on with it after an account change.
class AutoLoadScene final : public engine::Component, public IMessageHandle {
 public:
  std::string sceneName;
  bool isCurrentAddressable = false;
  bool isNextAddressable = true;

  void Handle(const Message& message) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine LoadAfterDelay();
};

}  // namespace mk
