/*
 * Small components that each act at one moment of their object's life. The delayed ones start a
 * coroutine or a delayed call from Start or OnEnable, UnlockWithTask and VersionText do their work
 * once in Start, and FPSDisplay rewrites its texts on every frame.
 */
#include "ui/view/BehaviourViews.h"

#include <fmt/format.h>

#include "core/messaging/MessageManager.h"
#include "core/store/DataController.h"
#include "platform/Application.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace mk {

void DelayClickBtn::Start() {
  if (auto* button = GetComponent<engine::ui::Button>()) button->interactable = false;
  StartCoroutine(Wait());
}

// The fraction of `delay` is dropped: 2.9 waits 2 seconds, and 0.5 does not wait at all, so the
// button is usable again at once.
engine::Routine DelayClickBtn::Wait() {
  const int seconds = WholeSeconds(delay);
  if (seconds > 0) co_await engine::WaitForSecondsRealtime{static_cast<float>(seconds)};
  if (auto* button = GetComponent<engine::ui::Button>()) button->interactable = true;
}

void DelaySendMessage::Start() { StartCoroutine(Send()); }

engine::Routine DelaySendMessage::Send() {
  co_await engine::WaitForSeconds{delay};
  // The bus is looked up after the wait, since it may have come or gone meanwhile.
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(wexelMessageType));
}

// With `withLevel` only the level counts and `taskId` is ignored; otherwise only the order counts.
// Without game data the answer is locked.
bool UnlockWithTask::Unlocked(const std::string& taskId, bool withLevel, int level) {
  auto* data = DataController::Existing();
  if (!data || !data->gameData) return false;
  return withLevel ? data->Level() >= level : data->IsDoneTask(taskId);
}

void UnlockWithTask::Start() {
  auto* data = DataController::Existing();
  // Without a data store there is nothing to test: the object stays as the scene made it.
  if (!data || !data->gameData) return;
  gameObject()->SetActive(Unlocked(taskId, WithLevel, Level));
}

void DelayDestroy::OnEnable() {
  // The callback captures a copy of the Ref and not this component, which may itself be gone when
  // the call comes. A delay of 1500 becomes 1.5 seconds.
  engine::Ref<engine::GameObject> target = Go;
  engine::Tween::DelayedCall(static_cast<float>(DelayMilisec) / 1000.f, [target] {
    if (auto* go = target.Get()) engine::Destroy(go);
  });
}

void VersionText::Start() {
  auto* text = GetComponent<engine::ui::Text>();
  auto* data = DataController::Existing();
  if (text) text->text = "Ver " + (data ? data->installedVersion : std::string());
}

FPSDisplay* FPSDisplay::Create(engine::GameObject* parent) {
  namespace ui = engine::ui::factory;
  auto* canvas = ui::MakeCanvas("FPSDisplay", 1000, 0.f, parent)->gameObject();
  auto* fps = canvas->AddComponent<FPSDisplay>();
  fps->text =
      ui::MakeText(canvas, "Fps", "", 38.f, {0.f, 1.f}, {10.f, -10.f}, {600.f, 50.f}, engine::Color::White());
  fps->versionText = ui::MakeText(canvas, "Version", "", 38.f, {0.f, 1.f}, {10.f, -60.f}, {600.f, 50.f},
                                  engine::Color::FromRgb(0xff3030));
  return fps;
}

void FPSDisplay::Update() {
  // Moves a tenth of the way to the newest frame time, which steadies the reading. It starts at 0,
  // so the first frames read too fast.
  smoothed += (engine::Time::unscaledDeltaTime() - smoothed) * 0.1f;
  if (text) {
    const float ms = smoothed * 1000.f;
    // A smoothed time of 0.02 reads "20.0 ms (50 fps)"; zero is caught before the division.
    text->text = fmt::format("{:.1f} ms ({:.0f} fps)", ms, smoothed > 0.f ? 1.f / smoothed : 0.f);
    text->fontSize = static_cast<float>(engine::ui::Screen::height() * 2 / 100);
  }
  if (versionText) versionText->text = fmt::format("Version: {}", Version);
}

}  // namespace mk
