#pragma once

#include <string>
#include <vector>

#include "core/data/KeyValue.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace mk {

// On screens wider than 9:16 the canvas matches a 1090 x 1950 reference by its height.
class ForceCanvasRatio final : public engine::Component {
 protected:
  void Awake() override;
};

// Blends the canvas's width-or-height match with the screen's shape, within [0, 1].
class CanvasDynamicAdjust final : public engine::Component {
 public:
  static float MatchFor(engine::Vec2 screen);

 protected:
  void Awake() override;
};

// Scales listed objects by the entry of a table of aspect ratios nearest the screen's.
class AutoSizeObjects final : public engine::Component {
 public:
  enum class Rotation { Portrait = 0, Landscape = 1 };
  std::vector<engine::GameObject*> ListObjects, ListOverLayObjects;
  std::vector<KeyValue> SizeAlongRaito, OverLaySizeAlongRaito;
  Rotation ScreenRotation = Rotation::Portrait;
  static float ScaleFor(const std::vector<KeyValue>& table, float ratio);
  void Apply(engine::Vec2 screen);

 protected:
  void Start() override;
};

// Lowers the drawing resolution of screens wider than `refWidth`.
class ResolutionLimiter final : public engine::Component {
 public:
  int refWidth = 1080;
  // The resolution for a screen, unchanged when it is not wider than refWidth.
  static engine::Vec2 LimitFor(engine::Vec2 screen, int refWidth);

 protected:
  void Awake() override;
};

// Scales its object for tablets (aspect at least 0.56) or phones.
class FixRatio final : public engine::Component {
 public:
  float ratioTablet = 1.f;
  float ratioMobile = 1.f;

 protected:
  void Start() override;
};

// Pins its rectangle's anchored position to (0.5, 0).
class AutoFitImage final : public engine::Component {
 protected:
  void OnEnable() override;
};

}  // namespace mk
