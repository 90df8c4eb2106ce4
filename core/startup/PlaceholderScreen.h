#pragma once

#include <string>

#include "core/messaging/Message.h"
#include "platform/Component.h"

namespace mk {

// A game scene that is not built yet: a labelled screen and one button that
// switches to the other game scene.
// The restaurant's stand-in also runs the version check after each scene change.
class PlaceholderScreen final : public engine::Component, public IMessageHandle {
 public:
  std::string label;
  std::string switchTo;
  bool checksVersion = false;

  void OnClickSwitch();
  void Handle(const Message& message) override;

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace mk
