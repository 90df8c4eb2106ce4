#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Tween.h"

namespace engine::ui {
class RectTransform;
}

namespace mk {

// Bobs its object back and forth along a direction (a pointer arrow).
class ArrowAnchorMover final : public engine::Component {
 public:
  engine::Vec2 direction{0.f, 1.f};
  void PlayMoveLoop(float distance, float duration);
  void StopMoveLoop();

 protected:
  void Start() override { PlayMoveLoop(10.f, 0.5f); }

 private:
  engine::Tween move_;
  engine::Vec2 home_{};
  bool hasHome_ = false;
};

// Draws every image below it grey, and back.
class GrayAllImage final : public engine::Component {
 public:
  int Status = -991;
  void DoGray();
  void UndoGray();
};

// A list that glides to a named entry.
class ScrollSnapController final : public engine::Component {
 public:
  engine::ui::RectTransform* panel = nullptr;    // moves
  engine::ui::RectTransform* content = nullptr;  // holds the entries
  int minGoNum = 0;
  bool ForceToMove = false;
  bool dragging = false;

  void MoveToObject(const std::string& objName);
  void StarDrag();
  void EndDrag() { dragging = false; }
  const std::vector<int>& Offsets() const { return offsets_; }
  void Record();

 protected:
  void Start() override { Record(); }
  void Update() override;

 private:
  std::vector<std::string> names_;
  std::vector<int> offsets_;
};

// Pinch zoom of the restaurant's follow camera, reached through its size.
class VirtualCameraPinchScale final : public engine::Component {
 public:
  float sensitivity = 1.f;
  float damping = 1.f;
  float originCameraSize = 10.f;
  float targetCameraSize = 10.f;
  double timeStamp = 0;
  int lastFingerCount = 0;
  std::function<float()> getSize;
  std::function<void(float)> setSize;

  // One frame with `fingers` touching (over the screen, not the interface) and their pinch scale.
  void Step(int fingers, float pinchScale, double now);

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace mk
