#pragma once

#include <functional>
#include <string>

#include "ui/popup/BasePanel.h"

namespace engine::ui {
class Text;
}

namespace mk {

// The plain text popup: a message and an OK button. It does not touch
// `DataController.showPopup` (it reports failures over other popups).
class MessagePanel final : public BasePanel {
 public:
  static constexpr const char* kObjectName = "MessagePanel";

  engine::ui::Text* messageText = nullptr;

  static MessagePanel* Spawn(const std::string& message);
  void OnClickClose() override;
  void OnHide() override;
};

// Runs a callback once when the popup's object is disabled or destroyed.
class CallbackWhenClose final : public engine::Component {
 public:
  void SetActionAfterClose(std::function<void()> callback) { callback_ = std::move(callback); }

 protected:
  void OnDisable() override { Run(); }
  void OnDestroy() override { Run(); }

 private:
  void Run() {
    auto callback = std::move(callback_);
    callback_ = nullptr;
    if (callback) callback();
  }
  std::function<void()> callback_;
};

}  // namespace mk
