#include "platform/ui/WidgetDescription.h"

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine::ui {

void DescribeWidgets(GameObject* object, nlohmann::json& out) {
  if (!object) return;
  if (auto* rt = object->GetComponent<RectTransform>()) {
    const render::ScreenRect r = rt->ScreenBounds();
    out["rect"] = {r.x, r.y, r.width, r.height};
  }
  if (auto* text = object->GetComponent<Text>()) out["text"] = text->text;
  if (auto* image = object->GetComponent<Image>(); image && image->sprite) {
    out["sprite"] = image->sprite.placeholder ? "(missing)" : image->sprite.name;
  }
  if (auto* input = object->GetComponent<InputField>()) out["text"] = input->text();
  if (auto* selectable = object->GetComponent<Selectable>())
    out["interactable"] = selectable->IsInteractable();
  if (auto* toggle = object->GetComponent<Toggle>()) out["isOn"] = toggle->isOn();
  if (auto* slider = object->GetComponent<Slider>()) out["value"] = slider->value();
  if (auto* group = object->GetComponent<CanvasGroup>()) out["alpha"] = group->alpha;
}

}  // namespace engine::ui
