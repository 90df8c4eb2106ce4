#pragma once

namespace mk {

// A subscriber of GlobalTimer: one call per second, and time skips.
class ITimer {
 public:
  virtual ~ITimer() = default;
  virtual void OnTick() = 0;
  virtual void OnAddTime(int sec) = 0;
};

// A subscriber of MiniGlobalTimer, the 5-by-5 board's clock.
class MiniITimer {
 public:
  virtual ~MiniITimer() = default;
  virtual void OnTick() = 0;
  virtual void OnAddTime(int sec) = 0;
};

}  // namespace mk
