/*
 * Builds the screens of the test ads: a full-screen ad with a countdown, and a banner strip. The
 * overlay keeps no time of its own; TestAdNetwork passes it the seconds left each frame through
 * SetSecondsLeft. A tap on Close goes back to the network's CloseAd, which settles the reward and
 * destroys the overlay. Both canvases survive scene loads, so the network that spawned them has to
 * remove them.
 */
#include "monetization/TestAdOverlay.h"

#include <cmath>

#include "monetization/TestAdNetwork.h"
#include "platform/Scene.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace mk {

namespace ui = engine::ui::factory;

TestAdOverlay* TestAdOverlay::Spawn(TestAdNetwork* network, const std::string& title, float countdownSeconds,
                                    bool rewarded) {
  auto* canvas = ui::MakeCanvas(kObjectName, kSortingOrder);
  canvas->coversReserved = true;
  auto* root = canvas->gameObject();
  engine::SceneManager::DontDestroyOnLoad(root);
  ui::MakeFill(root, "Backdrop", engine::Color{0.08f, 0.09f, 0.14f, 0.97f});
  auto* frame = ui::MakeImage(root, "Frame", engine::art::kInterfaceAtlas, "panel_dark", {0.5f, 0.5f},
                              {0.f, 0.f}, {960.f, 1300.f});
  frame->type = engine::ui::Image::Type::Sliced;
  ui::MakeText(root, "Title", title, 58.f, {0.5f, 0.5f}, {0.f, 480.f}, {900.f, 200.f}, engine::Color::White())
      ->alignment = engine::ui::TextAnchor::MiddleCenter;
  ui::MakeText(root, "Note",
               rewarded
                   ? "This is the game's own test network. Watch to the end for the reward; closing early "
                     "gives nothing."
                   : "This is the game's own test network. No advertiser, no revenue.",
               40.f, {0.5f, 0.5f}, {0.f, 250.f}, {820.f, 220.f}, engine::Color{0.85f, 0.87f, 0.95f, 1.f})
      ->alignment = engine::ui::TextAnchor::MiddleCenter;
  ui::MakeImage(root, "CountdownBar", engine::art::kInterfaceAtlas, "bar_bg", {0.5f, 0.5f}, {0.f, 0.f},
                {700.f, 60.f});
  auto* ring = ui::MakeImage(root, "CountdownFill", engine::art::kInterfaceAtlas, "bar_fill", {0.5f, 0.5f},
                             {0.f, 0.f}, {700.f, 60.f});
  // Filled mode is what makes fillAmount take effect. Despite the field's name, the countdown is a
  // horizontal bar, laid over a background of the same size and position.
  ring->type = engine::ui::Image::Type::Filled;
  ring->fillMethod = engine::ui::Image::FillMethod::Horizontal;
  auto* countdown = ui::MakeText(root, "Countdown", "", 64.f, {0.5f, 0.5f}, {0.f, -140.f}, {800.f, 120.f},
                                 engine::Color::White());
  countdown->alignment = engine::ui::TextAnchor::MiddleCenter;
  countdown->bold = true;
  auto* close =
      ui::MakeButton(root, "Close", "Close", "btn_red", {0.5f, 0.5f}, {0.f, -440.f}, {420.f, 130.f});

  auto* overlay = root->AddComponent<TestAdOverlay>();
  overlay->countdown_ = countdown;
  overlay->ring_ = ring;
  // SetSecondsLeft divides by total_, so a zero or negative duration is replaced by 1.
  overlay->total_ = countdownSeconds > 0 ? countdownSeconds : 1.f;
  overlay->rewarded_ = rewarded;
  // This has to follow the assignments above, since it reads the text, the bar, the total and the
  // rewarded flag. It fills in the empty countdown text before the network's first update.
  overlay->SetSecondsLeft(countdownSeconds);
  overlay->network_ = engine::Ref<TestAdNetwork>(network);
  engine::Ref<TestAdOverlay> self(overlay);
  close->onClick.AddListener([self] {
    if (auto* o = self.Get()) o->OnClickClose();
  });
  overlay->OnShow(PanelType::none);
  return overlay;
}

// The overlay does not close itself: the network has to know whether the countdown had finished,
// and it destroys this object. If the network is gone, the tap does nothing.
void TestAdOverlay::OnClickClose() {
  if (auto* n = network_.Get()) n->CloseAd();
}

engine::GameObject* TestAdOverlay::SpawnBanner(const std::string& title) {
  // Ten below the overlay's order, that is 890, so a full-screen ad covers the banner.
  auto* canvas = ui::MakeCanvas("TestBanner", kSortingOrder - 10);
  canvas->reservesBottom = kBannerHeight;  // the scenes stand above the banner, never under it
  auto* root = canvas->gameObject();
  engine::SceneManager::DontDestroyOnLoad(root);
  auto* strip = ui::MakeImage(root, "Strip", "", "", {0.5f, 0.f}, {0.f, 0.f}, {1080.f, kBannerHeight});
  strip->color = engine::Color{0.12f, 0.14f, 0.22f, 0.95f};
  // The strip is for display alone and does not catch taps.
  strip->raycastTarget = false;
  auto* label = ui::MakeText(strip->gameObject(), "Label", title + "  \u2022  no advertiser", 46.f,
                             {0.5f, 0.5f}, {0.f, 0.f}, {1000.f, 120.f}, engine::Color{1.f, 0.85f, 0.3f, 1.f});
  label->alignment = engine::ui::TextAnchor::MiddleCenter;
  label->bold = true;
  // The network keeps this root and switches it on once a banner load succeeds.
  root->SetActive(false);
  return root;
}

void TestAdOverlay::SetSecondsLeft(float secondsLeft) {
  // Negative values are clamped so that the bar stops at empty.
  const float left = secondsLeft > 0 ? secondsLeft : 0.f;
  if (ring_) ring_->fillAmount = left / total_;
  if (!countdown_) return;
  // Rounding up keeps the number at 1 until the time is really over. With 4.2 of 5 seconds left
  // the text says 5 and the bar is 0.84 full; at 0.01 it still says 1. The final text thus appears
  // only at zero, the same point from which CloseAd pays.
  const int whole = static_cast<int>(std::ceil(left));
  if (whole > 0) {
    countdown_->text =
        rewarded_ ? "Reward in " + std::to_string(whole) : "Ad ends in " + std::to_string(whole);
  } else {
    countdown_->text = rewarded_ ? "Reward earned \u2014 close to collect" : "You can close the ad";
  }
}

}  // namespace mk
