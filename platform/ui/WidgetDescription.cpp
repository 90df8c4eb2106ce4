/*
 * Writes what an object's interface components show and allow into JSON, probing for each
 * component and adding just the fields that apply. For active controls it also raycasts at the
 * centre to report what a tap there would really reach. A null object leaves the JSON untouched.
 */
#include "platform/ui/WidgetDescription.h"

#include <optional>
#include <string>

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextPlacement.h"

namespace engine::ui {
namespace {

nlohmann::json RectJson(const render::ScreenRect& r) { return {r.x, r.y, r.width, r.height}; }

// The rectangle masks above `object`, intersected: what of it can be seen.
std::optional<render::ScreenRect> ClipAbove(GameObject* object) {
  // No value means there is no mask above, which differs from an empty rectangle, where masks hide
  // everything.
  std::optional<render::ScreenRect> clip;
  // Starts at the parent, so a mask on the object itself does not count.
  for (GameObject* p = object->parent(); p; p = p->parent()) {
    auto* rt = p->GetComponent<RectTransform>();
    if (!rt || !p->GetComponent<RectMask2D>()) continue;
    const render::ScreenRect r = rt->ScreenBounds();
    clip = clip ? clip->Intersect(r) : r;
  }
  return clip;
}

// A hit on a child, such as an image inside a button, counts as reaching the button.
bool IsSelfOrInside(GameObject* hit, GameObject* object) {
  for (GameObject* p = hit; p; p = p->parent())
    if (p == object) return true;
  return false;
}

}  // namespace

void DescribeWidgets(GameObject* object, nlohmann::json& out) {
  if (!object) return;
  if (auto* rt = object->GetComponent<RectTransform>()) {
    const render::ScreenRect r = rt->ScreenBounds();
    out["rect"] = {r.x, r.y, r.width, r.height};
  }
  auto* text = object->GetComponent<Text>();
  if (text) {
    out["text"] = text->text;
    if (!text->text.empty()) out["textRect"] = RectJson(ScreenExtent(*text));
  }
  if (auto* image = object->GetComponent<Image>(); image && image->sprite) {
    out["sprite"] = image->sprite.placeholder ? "(missing)" : image->sprite.name;
  }
  // Comes after the Text block on purpose of order: if an object has both components, the field's
  // own text replaces the one written above.
  if (auto* input = object->GetComponent<InputField>()) out["text"] = input->text();
  auto* selectable = object->GetComponent<Selectable>();
  if (selectable) out["interactable"] = selectable->IsInteractable();
  if ((text || selectable) && object->activeInHierarchy()) {
    if (auto clip = ClipAbove(object)) out["clip"] = RectJson(*clip);
  }
  // What a tap at a live button's centre reaches when it is something else (a
  // button drawn over it, a popup's mask): the path of the object hit.
  if (selectable && object->activeInHierarchy()) {
    if (auto centre = EventSystem::ScreenCentre(object)) {
      GameObject* hit = EventSystem::Current().Raycast(*centre);
      // Three outcomes: null when the tap hits nothing, a path such as "Canvas/Popup/Mask" when
      // something else takes it, and no field at all when it reaches the object.
      if (!hit) {
        out["tapReaches"] = nullptr;
      } else if (!IsSelfOrInside(hit, object)) {
        std::string path = hit->name();
        for (GameObject* p = hit->parent(); p; p = p->parent()) path = p->name() + "/" + path;
        out["tapReaches"] = path;
      }
    }
  }
  if (auto* toggle = object->GetComponent<Toggle>()) out["isOn"] = toggle->isOn();
  if (auto* slider = object->GetComponent<Slider>()) out["value"] = slider->value();
  if (auto* group = object->GetComponent<CanvasGroup>()) out["alpha"] = group->alpha;
}

}  // namespace engine::ui
