#pragma once

#include <functional>

#include "platform/Component.h"

namespace mk {

// The consent popup: a text and two buttons, "Accept" and "Decline". It is
// kept across scene loads while it shows and closes itself on an answer.
class ConsentPopup final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "ConsentPopup";
  using Answer = std::function<void(bool accepted)>;

  static ConsentPopup* Spawn(Answer answer);
  // The popup on screen, or null.
  static ConsentPopup* Showing();

  void OnClickAccept() { Close(true); }
  void OnClickDecline() { Close(false); }

 private:
  void Close(bool accepted);

  Answer answer_;
  bool answered_ = false;
};

}  // namespace mk
