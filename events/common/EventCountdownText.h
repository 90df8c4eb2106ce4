#pragma once

#include <functional>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/ui/Text.h"

namespace mk {

// An event's one-second countdown on a text: the remainder is read from the
// clock when it (re)starts and counted down in real seconds; at zero the
// event's end action runs and the routine stops. `onTick` runs with every
// second, so the owner can redraw its counters with it.
class EventCountdownText final : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> text;
  std::function<double()> target;  // the end, on the game's time base
  std::function<void()> onEnd;
  std::function<void()> onTick;

  void Restart();
  void Stop();

 protected:
  void Start() override { Restart(); }

 private:
  engine::Routine Run();
  engine::RoutineHandle handle_;
};

}  // namespace mk
