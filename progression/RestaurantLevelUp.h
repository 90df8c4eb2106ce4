#pragma once

#include "core/messaging/Message.h"
#include "platform/Singleton.h"

namespace mk {

// Raises the level whenever the restaurant scene has finished loading with
// every order of the level done, however the player got there. The
// restaurant's own screen calls the same check once it exists; a second call
// finds the new level's orders open and does nothing.
class RestaurantLevelUp final : public engine::Singleton<RestaurantLevelUp>, public IMessageHandle {
 public:
  static constexpr const char* kRestaurantScene = "Decoration";
  void Handle(const Message& message) override;

 protected:
  void OnRegistration() override;
  void OnDestroy() override;
};

}  // namespace mk
