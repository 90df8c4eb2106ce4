// The wheel's button on the restaurant menu: the red dot while a spin is
// ready, the video spin's cool-down while it runs.

#include <fmt/format.h>

#include "core/startup/GameSceneParts.h"
#include "core/store/DataController.h"
#include "events/spin/SpinEventServices.h"
#include "events/spin/SpinPanel.h"
#include "platform/Animator.h"
#include "platform/Scene.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UiFactory.h"
#include "ui/hub/UIController.h"
#include "ui/popup/PopupView.h"

namespace mk {

namespace {

namespace ui = engine::ui::factory;
using engine::GameObject;

// Reads the saved state in each Update instead of waiting for a message, so a spin made in the
// panel shows here without any call between the two.
class EventSpinButton final : public engine::Component {
 public:
  engine::Ref<GameObject> noti, goAdsCountDown;
  engine::Ref<engine::ui::Text> txtAdsCountDown;

 protected:
  void Update() override {
    const double left = EventSpinDataController::CountDownAdsLeft();
    const bool counting = left > 0;
    if (auto* o = goAdsCountDown.Get()) o->SetActive(counting);
    // The dot goes out when the free spin is used and the video spin is cooling down. Coin spins,
    // which can be bought at any time, don't count as ready.
    if (auto* o = noti.Get()) o->SetActive(!counting || DataWrapperSpin::IsFreeSpin());
    if (counting) {
      // The fraction is cut off: 125.7 seconds show as "02m 05s".
      const auto whole = static_cast<long long>(left);
      if (auto* t = txtAdsCountDown.Get())
        t->text = fmt::format("{:02}m {:02}s", whole / 60 % 60, whole % 60);
    }
  }
};

// Builds the whole button even when it may not be shown yet, because ShowIntroduction later finds
// it by the name "BtnSpin" and switches it on.
void BuildButton() {
  auto* content = &UIController::SideContent(UIController::InScene().AniRight, "AniRight");
  // The restaurant's side column gives the button its slot.
  auto* plate = ui::MakeImage(content, "BtnSpin", engine::art::kInterfaceAtlas, "panel", {0.5f, 0.5f}, {},
                              {200.f, 200.f});
  plate->type = engine::ui::Image::Type::Sliced;
  GameObject* root = plate->gameObject();
  auto* button = root->AddComponent<engine::ui::Button>();
  button->targetGraphic = plate;
  button->onClick.AddListener([] { EventSpinController::OnClickOpenSpin(); });
  auto* icon = ui::MakeImage(root, "Icon", engine::art::kInterfaceAtlas, "spin_wheel", {0.5f, 0.5f},
                             {0.f, 15.f}, {140.f, 140.f});
  // The icon takes no pointer hits, which leaves the plate behind it as the button's target.
  icon->raycastTarget = false;
  popup::Label(root, "TxtName", popup::Tr("txt_lucky_spin", "Lucky Spin"), 28.f, {0.f, -78.f}, {200.f, 40.f})
      ->bold = true;
  auto* spin = root->AddComponent<EventSpinButton>();
  auto* dot = ui::MakeImage(root, "Noti", engine::art::kInterfaceAtlas, "btn_red", {0.5f, 0.5f}, {80.f, 80.f},
                            {44.f, 44.f});
  dot->raycastTarget = false;
  spin->noti = dot->gameObject();
  auto* count = ui::MakeImage(root, "GoAdsCountDown", engine::art::kInterfaceAtlas, "panel_dark",
                              {0.5f, 0.5f}, {0.f, -120.f}, {200.f, 50.f});
  count->type = engine::ui::Image::Type::Sliced;
  count->raycastTarget = false;
  spin->goAdsCountDown = count->gameObject();
  spin->txtAdsCountDown = popup::Label(count->gameObject(), "TxtAdsCountDown", "", 30.f, {}, {200.f, 50.f},
                                       engine::Color::White());
  // Decided once, when the scene's parts are built; the button isn't tested again here if the
  // level rises afterwards.
  const bool shown = EventSpinController::CanDisplayPack();
  root->SetActive(shown);
  if (!shown) return;
  // The new day is set up before the first Update, so the dot doesn't show yesterday's free spin.
  // A hidden button skips this, and ShowIntroduction does it instead.
  EventSpinDataController::SetupDataWhenOpen();
}

}  // namespace

void EventSpinController::OnClickOpenSpin() {
  if (!SpinWheel::Usable()) return;
  SpinPanel::Spawn();
}

// Opening is enough to offer the prize, since SpinPanel::Spawn shows the reward layer whenever one
// is pending. The result tells whether a panel really came up, as OnClickOpenSpin can return
// without one.
bool EventSpinController::ShowPendingPrize() {
  if (DataWrapperSpin::PendingReward() < 0 || !CanDisplayPack()) return false;
  OnClickOpenSpin();
  return SpinPanel::Current() != nullptr;
}

// The button may have been built hidden, so it is switched on here. A missing hub or button is
// passed over and the panel is still opened.
void EventSpinController::ShowIntroduction() {
  EventSpinDataController::SetupDataFirstTime();
  if (auto* hub = UIController::Current(); hub && hub->AniRight) {
    if (auto* b = hub->AniRight.Get()->gameObject()->FindChild("Content/BtnSpin")) b->SetActive(true);
  }
  OnClickOpenSpin();
}

void RegisterSpin() { GameSceneParts::Add("Decoration", GameSceneParts::kHud + 2, BuildButton); }

}  // namespace mk
