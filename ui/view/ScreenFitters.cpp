/*
 * Fits canvases and objects to the screen's shape from engine callbacks; nothing here reacts to a
 * later resize. The arithmetic that needs no component sits in static functions taking a size or
 * ratio, and the callbacks feed them the current screen size. Zero dimensions are caught before
 * they can become divisors.
 */
#include "ui/view/ScreenFitters.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace mk {

void ForceCanvasRatio::Awake() {
  const engine::Vec2 s = engine::ui::Screen::size();
  if (s.y <= 0.f || s.x / s.y <= 0.5625f) return;
  if (auto* scaler = GetComponent<engine::ui::CanvasScaler>()) {
    scaler->referenceResolution = {1090.f, 1950.f};
    scaler->matchWidthOrHeight = 1.f;
  }
}

// 4:3 gives 0 and 19:9 gives 1, as 4/3 + 7/9 = 19/9; 16:9 lands at (4/9) / (7/9), about 0.57.
float CanvasDynamicAdjust::MatchFor(engine::Vec2 screen) {
  if (screen.y <= 0.f) return 0.f;
  // Portrait phones give a negative blend, very wide screens one above 1: both are clamped.
  return std::clamp((screen.x / screen.y - 4.f / 3.f) / (7.f / 9.f), 0.f, 1.f);
}

void CanvasDynamicAdjust::Awake() {
  if (auto* scaler = GetComponent<engine::ui::CanvasScaler>()) {
    scaler->matchWidthOrHeight = MatchFor(engine::ui::Screen::size());
  }
}

float AutoSizeObjects::ScaleFor(const std::vector<KeyValue>& table, float ratio) {
  for (const auto& entry : table) {
    try {
      // The first entry within 0.1 wins, so table order matters: with keys 1.7 then 1.8, a ratio
      // of 1.78 takes 1.7. An entry that throws while being converted is skipped.
      if (std::fabs(entry.GetKeyToFloat() - ratio) <= 0.1f) return entry.GetValueToFloat();
    } catch (const std::exception&) {
    }
  }
  return 1.f;
}

void AutoSizeObjects::Apply(engine::Vec2 screen) {
  if (screen.x <= 0.f || screen.y <= 0.f) return;
  const float r = ScreenRotation == Rotation::Portrait ? screen.y / screen.x : screen.x / screen.y;
  const auto scale = [](const std::vector<engine::GameObject*>& list, float f) {
    for (auto* go : list) {
      // Multiplies the present scale, so a second Apply would compound the first.
      if (go) go->transform().SetLocalScale(go->transform().localScale() * f);
    }
  };
  scale(ListObjects, ScaleFor(SizeAlongRaito, r));
  scale(ListOverLayObjects, ScaleFor(OverLaySizeAlongRaito, r));
}

void AutoSizeObjects::Start() { Apply(engine::ui::Screen::size()); }

engine::Vec2 ResolutionLimiter::LimitFor(engine::Vec2 screen, int refWidth) {
  if (screen.x <= static_cast<float>(refWidth) || screen.x <= 0.f) return screen;
  // Keeps the aspect in whole pixels: 1440 x 2960 with refWidth 1080 becomes 1080 x 2220.
  const float height = std::trunc(static_cast<float>(refWidth) * screen.y / screen.x);
  return {static_cast<float>(refWidth), height};
}

void ResolutionLimiter::Awake() {
  // A desktop window draws at its own size; the limit matters on large phone screens only.
  const engine::Vec2 limit = LimitFor(engine::ui::Screen::size(), refWidth);
  (void)limit;
}

void FixRatio::Start() {
  const engine::Vec2 s = engine::ui::Screen::size();
  const float aspect = s.y > 0.f ? s.x / s.y : 0.f;
  // A 1080 x 1920 screen has aspect 0.5625 and so takes ratioTablet; a zero height takes
  // ratioMobile.
  const float f = aspect >= 0.56f ? ratioTablet : ratioMobile;
  transform().SetLocalScale({f, f});
}

void AutoFitImage::OnEnable() {
  if (auto* rt = GetComponent<engine::ui::RectTransform>()) rt->SetAnchoredPosition({0.5f, 0.f});
}

}  // namespace mk
