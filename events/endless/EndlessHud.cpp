/*
 * Builds the endless offer's button in the restaurant's right side column and connects the offer
 * to the store, the key effect and the reward popup. RegisterEndlessOffer does the wiring and adds
 * BuildHud as a part of the "Decoration" scene. BuildHud first starts or renews the cycle, then
 * gives the button a countdown whose ticks refresh the red dot and the visibility from the saved
 * progress.
 */
#include "events/endless/EndlessHud.h"

#include "core/startup/GameSceneParts.h"
#include "events/common/EventCountdownText.h"
#include "events/endless/EndlessEventServices.h"
#include "events/endless/EndlessOffer.h"
#include "events/endless/EndlessPanel.h"
#include "platform/Animator.h"
#include "platform/Scene.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UiFactory.h"
#include "ui/cell/DisplayItem.h"
#include "ui/hub/UIController.h"
#include "ui/popup/PopupView.h"
#include "ui/reward/RewardEffects.h"
#include "ui/reward/RewardPanelController.h"

namespace mk {

namespace {

namespace ui = engine::ui::factory;
using engine::GameObject;

// The button redraws its red dot and visibility every second.
struct Hud {
  // The timer's callbacks keep copies of these references, so each use tests Get() before touching
  // the object.
  engine::Ref<GameObject> eeBtn, noti;
};

void CheckNoti(const Hud& h) {
  auto* button = h.eeBtn.Get();
  if (!button) return;
  // The state is asked for anew on each call, so a claim made in the panel shows here at the next
  // tick without a message.
  if (auto* noti = h.noti.Get()) noti->SetActive(EndlessOffer::ShowNoti());
  button->SetActive(EventEndlessController::IsVisible());
}

void BuildHud() {
  auto* content = &UIController::SideContent(UIController::InScene().AniRight, "AniRight");
  // The restaurant's visit starts a cycle that was never started.
  EndlessOffer::ShowEventEndless();
  // The restaurant's side column gives the button its slot.
  auto* plate = ui::MakeImage(content, "BtnEndless", engine::art::kInterfaceAtlas, "panel", {0.5f, 0.5f}, {},
                              {200.f, 200.f});
  plate->type = engine::ui::Image::Type::Sliced;
  GameObject* root = plate->gameObject();
  // Kept inactive while it is put together. When PrepareHud refuses, the plate stays hidden, with
  // no countdown and no click action.
  root->SetActive(false);
  if (!EndlessOffer::PrepareHud()) return;
  auto* icon = ui::MakeImage(root, "Icon", DisplayItem::kIconAtlas, "icon_KeyEndless", {0.5f, 0.5f},
                             {0.f, 20.f}, {120.f, 120.f});
  // Lets touches pass through the icon to the plate, which is the button's target graphic.
  icon->raycastTarget = false;
  popup::Label(root, "TxtName", popup::Tr("txt_endless_offer", "Endless Treats"), 22.f, {0.f, 88.f},
               {200.f, 40.f})
      ->bold = true;
  auto* countdown = popup::Label(root, "TxtCountdown", "", 28.f, {0.f, -70.f}, {200.f, 40.f});
  auto* noti = ui::MakeImage(root, "Noti", engine::art::kInterfaceAtlas, "dot_red", {0.5f, 0.5f},
                             {80.f, 80.f}, {48.f, 48.f});
  noti->raycastTarget = false;
  Hud h{engine::Ref<GameObject>(root), engine::Ref<GameObject>(noti->gameObject())};
  auto* timer = root->AddComponent<EventCountdownText>();
  timer->text = countdown;
  // The function is handed over, not its result, so the end date is worked out when the timer
  // asks.
  timer->target = EndlessOffer::EndTime;
  // Captured by value, because h is a local that is gone when BuildHud returns.
  timer->onTick = [h] { CheckNoti(h); };
  timer->onEnd = [h] {
    if (auto* b = h.eeBtn.Get()) b->SetActive(false);
  };
  auto* button = root->AddComponent<engine::ui::Button>();
  button->targetGraphic = plate;
  button->onClick.AddListener([] { EventEndlessPanelController::Spawn(); });
  root->SetActive(true);
  // Sets the dot and visibility now instead of leaving them to the first tick.
  CheckNoti(h);
}

}  // namespace

void RegisterEndlessOffer() {
  EndlessOffer::RegisterProducts();
  RewardEffects::KeyEndlessEffect() = [](engine::Vec2 start, int value, std::optional<engine::Vec2>) {
    // With no panel open there is nowhere to fly the keys to, so the effect is dropped. The
    // optional third argument is not used.
    if (auto* panel = EventEndlessPanelController::Current())
      panel->SpawnEarnEventEndlessEffect(start, value);
  };
  // A bought offer's goods show in the store's reward popup; when it closes the panel goes on.
  RewardPanelController::AddClosedListener([] {
    // The listener is not told whose rewards were shown, so an open panel that is not already
    // closing is the only condition for going on.
    if (auto* panel = EventEndlessPanelController::Current(); panel && !panel->IsClosing())
      panel->OnRewardsSeen();
  });
  GameSceneParts::Add("Decoration", GameSceneParts::kHud + 2, BuildHud);
}

}  // namespace mk
