/*
 * Attach puts the component on the text's own object, translates once and subscribes to language
 * changes. Each change runs Apply again, and OnDestroy ends the subscription by its id.
 */
#include "ui/popup/LocalizedText.h"

#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/ui/Text.h"

namespace mk {

LocalizedText* LocalizedText::Attach(engine::ui::Text* text, std::string key, std::string fallback) {
  auto* self = text->gameObject()->AddComponent<LocalizedText>();
  self->text_ = text;
  self->key = std::move(key);
  self->fallback = std::move(fallback);
  self->Apply();
  // The listener captures a reference, not a raw pointer, so a call after the component is gone
  // does nothing.
  engine::Ref<LocalizedText> ref(self);
  self->listener_ = engine::Localization::Current().AddLanguageChangedListener([ref](const std::string&) {
    if (auto* live = ref.Get()) live->Apply();
  });
  return self;
}

void LocalizedText::Apply() {
  if (text_) text_->text = engine::Localization::Current().Translate(key, fallback);
}

void LocalizedText::OnDestroy() {
  if (listener_) engine::Localization::Current().RemoveLanguageChangedListener(listener_);
  listener_ = 0;
}

}  // namespace mk
