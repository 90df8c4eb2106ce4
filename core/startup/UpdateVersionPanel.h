#pragma once

#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace mk {

// The popup that offers a newer application version. An obligatory update
// has no close button. Shown at most once per run.
class UpdateVersionPanel final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "UpdateVersionPanel";

  engine::Ref<engine::GameObject> buttonX;
  // The last animation asked of the panel's animator ("Appear", "Disappear").
  std::string animation;

  // Opens the panel when the remote version is newer, the update is to be
  // shown and this run has not offered it yet; null otherwise.
  static UpdateVersionPanel* OfferIfNeeded();
  static UpdateVersionPanel* Spawn();

  void Init(bool canDisable);
  void OnClickNewVersion();
  void OnHide();

  // Opens an address outside the game (the store page); a log line until set.
  static void SetUrlOpener(std::function<void(const std::string&)> opener);

 private:
  engine::Routine HideAfterDisappear();
  bool hiding_ = false;
};

}  // namespace mk
