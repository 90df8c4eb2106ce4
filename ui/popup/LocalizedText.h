#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"

namespace engine::ui {
class Text;
}

namespace mk {

// Keeps a text in the current language: it is translated at once and again
// whenever the language changes.
class LocalizedText final : public engine::Component {
 public:
  std::string key;
  std::string fallback;

  static LocalizedText* Attach(engine::ui::Text* text, std::string key, std::string fallback);
  void Apply();

 protected:
  void OnDestroy() override;

 private:
  engine::ui::Text* text_ = nullptr;
  std::uint64_t listener_ = 0;
};

}  // namespace mk
