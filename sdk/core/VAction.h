#pragma once

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

#include "sdk/core/VQueue.h"

namespace vantor {

// A unit of SDK work. Start actions do the work; chain actions put a condition
// or a thread rule in front of another action; end actions repeat it.
// Scheduled actions wait in ActionQueue; the scheduler examines one per frame
// and starts a due one on the thread pool.
class VAction : public std::enable_shared_from_this<VAction> {
 public:
  virtual ~VAction() = default;

  virtual std::exception_ptr Exception() const = 0;
  virtual bool Done() const = 0;
  virtual void Schedule();
  virtual void Cancel();
  virtual void Invoke() = 0;
  virtual bool CanInvoke() const = 0;

  static VQueue<std::shared_ptr<VAction>>& ActionQueue();

  // The after-first-scene hook: subscribes the scheduler to the host's frame event.
  static void InitVAction();
  // One frame of the scheduler: examines the head of ActionQueue.
  static void SchedulerStep();
};

class StartAction : public VAction {
 public:
  bool CanInvoke() const override { return true; }
};

// Runs a function; an exception is kept in Exception() and Done() stays false.
class UnitAction : public StartAction {
 public:
  explicit UnitAction(std::function<void()> action) : action_(std::move(action)) {}

  void Invoke() override;
  bool Done() const override { return isDone_.load(); }
  std::exception_ptr Exception() const override;

 private:
  std::function<void()> action_;
  mutable std::mutex mutex_;
  std::exception_ptr exception_;
  std::atomic<bool> isDone_{false};
};

// Forwards to the action it wraps.
class ChainAction : public VAction {
 public:
  explicit ChainAction(std::shared_ptr<VAction> baseAction) : BaseAction(std::move(baseAction)) {}

  void Invoke() override { BaseAction->Invoke(); }
  bool CanInvoke() const override { return BaseAction->CanInvoke(); }
  bool Done() const override { return BaseAction->Done(); }
  std::exception_ptr Exception() const override { return BaseAction->Exception(); }
  void Cancel() override { BaseAction->Cancel(); }

  const std::shared_ptr<VAction> BaseAction;
};

// Runs its base on the main thread: at once when invoked there, else at the
// main-thread pump's next turn.
class MainThreadAction : public ChainAction {
 public:
  explicit MainThreadAction(std::function<void()> action);
  explicit MainThreadAction(std::shared_ptr<VAction> baseAction) : ChainAction(std::move(baseAction)) {}

  void Invoke() override;
  // The pump's call: runs the base here.
  void RunBase() { BaseAction->Invoke(); }
};

// May run only once the SDK's start-up has succeeded.
class WaitInit : public ChainAction {
 public:
  explicit WaitInit(std::function<void()> action);
  explicit WaitInit(std::shared_ptr<VAction> baseAction) : ChainAction(std::move(baseAction)) {}

  bool CanInvoke() const override;
};

// May run once `delay` has passed since construction.
class DelayAction : public ChainAction {
 public:
  DelayAction(std::shared_ptr<VAction> baseAction, std::chrono::milliseconds delay);
  DelayAction(std::function<void()> action, std::chrono::milliseconds delay);

  bool CanInvoke() const override;

 private:
  std::int64_t createTime_;
  std::chrono::milliseconds delayTime_;
};

class EndAction : public VAction {
 public:
  explicit EndAction(std::shared_ptr<VAction> baseAction) : BaseAction(std::move(baseAction)) {}

  void Invoke() override { BaseAction->Invoke(); }
  bool CanInvoke() const override { return BaseAction->CanInvoke(); }
  bool Done() const override { return BaseAction->Done(); }
  std::exception_ptr Exception() const override { return BaseAction->Exception(); }

  const std::shared_ptr<VAction> BaseAction;
};

// Runs its base now and then again `timeSpan` after each run ended, until cancelled.
class RepeatAction : public EndAction {
 public:
  RepeatAction(std::shared_ptr<VAction> baseAction, std::chrono::milliseconds timeSpan);
  RepeatAction(std::function<void()> action, std::chrono::milliseconds timeSpan);

  bool CanInvoke() const override;
  void Invoke() override;
  void Cancel() override;

  std::int64_t invokableTime() const { return invokableTime_.load(); }
  const std::chrono::milliseconds TimeSpan;

 protected:
  // Written by the pool thread that runs the action, read by the scheduler.
  std::atomic<std::int64_t> invokableTime_;
  std::atomic<bool> cancel_{false};
};

// As RepeatAction, but reschedules itself before running its base.
class ScheduleAction : public RepeatAction {
 public:
  using RepeatAction::RepeatAction;
  void Invoke() override;
};

}  // namespace vantor
