#pragma once

#include <string>

#include "platform/Object.h"
#include "ui/popup/BasePanel.h"

namespace engine::ui {
class Text;
class Image;
}  // namespace engine::ui

namespace mk {

class TestAdNetwork;

// The full-screen view of a test ad: its label, a countdown ring and text,
// and a close button that is there from the start (closing early forfeits the
// reward). Drawn on a canvas of its own above every game screen, and on top of
// the panel stack while it shows: the back key closes the ad as Close does.
class TestAdOverlay final : public BasePanel {
 public:
  static constexpr const char* kObjectName = "TestAdOverlay";
  static constexpr int kSortingOrder = 900;
  static constexpr float kBannerHeight = 150.f;  // reference units

  static TestAdOverlay* Spawn(TestAdNetwork* network, const std::string& title, float countdownSeconds,
                              bool rewarded);
  // The bottom banner strip, on its own canvas; starts hidden.
  static engine::GameObject* SpawnBanner(const std::string& title);

  void SetSecondsLeft(float secondsLeft);
  void OnClickClose() override;

 private:
  engine::Ref<TestAdNetwork> network_;
  engine::ui::Text* countdown_ = nullptr;
  engine::ui::Image* ring_ = nullptr;
  float total_ = 1.f;
  bool rewarded_ = false;
};

}  // namespace mk
