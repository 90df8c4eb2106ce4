#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

namespace engine {

// Wall-clock time as the player's device sees it: the local calendar ("now"
// with the device's time zone) and UTC. Separate from frame time so a test can
// set the date and move it by hours or days without running frames.
class LocalClock {
 public:
  using Milliseconds = std::chrono::milliseconds;
  using LocalTime = std::chrono::local_time<Milliseconds>;
  using UtcTime = std::chrono::sys_time<Milliseconds>;

  virtual ~LocalClock() = default;
  virtual UtcTime UtcNow() const = 0;
  // Offset of local time from UTC at the current instant.
  virtual std::chrono::seconds UtcOffset() const = 0;
  LocalTime Now() const { return LocalTime{UtcNow().time_since_epoch() + UtcOffset()}; }
  // A reading for measuring durations (play time): it never goes back and does
  // not follow the calendar being set or the zone changing.
  virtual std::chrono::nanoseconds Monotonic() const = 0;

  // The clock the game reads. Defaults to the system clock.
  static LocalClock& Current();
  // Installs a clock (nullptr restores the system clock). The caller keeps ownership.
  static void SetCurrent(LocalClock* clock);
};

// The device's real clock and time zone.
class SystemLocalClock final : public LocalClock {
 public:
  UtcTime UtcNow() const override;
  std::chrono::seconds UtcOffset() const override;
  std::chrono::nanoseconds Monotonic() const override;
};

// A clock that only moves when told to: tests and the headless script driver.
// The main thread moves it while the SDK's workers read it, so it is atomic.
class TestLocalClock final : public LocalClock {
 public:
  // Starts at the given local date-time in a zone `offset` ahead of UTC.
  explicit TestLocalClock(LocalTime start, std::chrono::seconds offset = std::chrono::seconds{0});

  UtcTime UtcNow() const override { return UtcTime{Milliseconds{utcMillis_.load()}}; }
  std::chrono::seconds UtcOffset() const override { return std::chrono::seconds{offsetSeconds_.load()}; }
  // Moves with every forward Advance only: setting the calendar or moving it
  // back is a change of the clock, not time that passed.
  std::chrono::nanoseconds Monotonic() const override { return Milliseconds{monotonicMillis_.load()}; }

  void SetLocal(LocalTime local);
  void SetOffset(std::chrono::seconds offset) { offsetSeconds_.store(offset.count()); }
  void Advance(Milliseconds by) {
    utcMillis_.fetch_add(by.count());
    if (by.count() > 0) monotonicMillis_.fetch_add(by.count());
  }

 private:
  std::atomic<std::int64_t> utcMillis_;
  std::atomic<std::int64_t> offsetSeconds_;
  std::atomic<std::int64_t> monotonicMillis_{0};
};

}  // namespace engine
