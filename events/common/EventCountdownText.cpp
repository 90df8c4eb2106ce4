/*
 * Runs one countdown routine at a time: Restart stops the old one before starting another.
 */
#include "events/common/EventCountdownText.h"

#include "events/common/EventTime.h"

namespace mk {

void EventCountdownText::Restart() {
  Stop();
  handle_ = StartCoroutine(Run());
}

void EventCountdownText::Stop() {
  if (handle_.IsValid()) StopCoroutine(handle_);
  handle_ = {};
}

engine::Routine EventCountdownText::Run() {
  double left = target ? target() - EventTime::Now() : 0;
  for (;;) {
    if (left <= 0) {
      if (onEnd) onEnd();
      co_return;
    }
    // The second comes off before drawing, so with 10 seconds left the first text shows 9.
    left -= 1;
    if (auto* t = text.Get()) t->text = EventCountdown::Format(left);
    if (onTick) onTick();
    co_await engine::WaitForSecondsRealtime{1.f};
  }
}

}  // namespace mk
