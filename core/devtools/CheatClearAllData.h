#pragma once

#include "platform/Component.h"

namespace mk {

// The developers' clear-data confirmation popup. "Yes" does nothing.
class ClearAllDataController final : public engine::Component {
 public:
  static constexpr float kCloseDelay = 0.4f;

  void OnClickYes();
  void OnClickNo();

 protected:
  void Start() override;
};

}  // namespace mk
