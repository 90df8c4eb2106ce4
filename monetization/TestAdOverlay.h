#pragma once

#include <string>

#include "platform/Component.h"

namespace engine::ui {
class Text;
class Image;
}  // namespace engine::ui

namespace mk {

class TestAdNetwork;

// The full-screen view of a test ad: its label, a countdown ring and text,
// and a close button that is there from the start (closing early forfeits the
// reward). Drawn on a canvas of its own above every game screen.
class TestAdOverlay final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "TestAdOverlay";
  static constexpr int kSortingOrder = 900;

  static TestAdOverlay* Spawn(TestAdNetwork* network, const std::string& title, float countdownSeconds,
                              bool rewarded);
  // The bottom banner strip, on its own canvas; starts hidden.
  static engine::GameObject* SpawnBanner(const std::string& title);

  void SetSecondsLeft(float secondsLeft);

 private:
  engine::ui::Text* countdown_ = nullptr;
  engine::ui::Image* ring_ = nullptr;
  float total_ = 1.f;
  bool rewarded_ = false;
};

}  // namespace mk
