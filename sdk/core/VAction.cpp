/*
 * Queues units of work and starts them from the host's frame event. SchedulerStep takes one action
 * from the shared queue, posts it to the thread pool when its CanInvoke holds, and otherwise
 * queues it again. Wrappers decide when or where their base action runs, and the repeating ones
 * put themselves back in the queue. InitVAction must have subscribed the step before frames can
 * start queued work.
 */
#include "sdk/core/VAction.h"

#include "platform/ThreadPool.h"
#include "sdk/core/VGameObj.h"
#include "sdk/core/VThreadService.h"
#include "sdk/core/VTime.h"
#include "sdk/core/VantorMain.h"

namespace vantor {

VQueue<std::shared_ptr<VAction>>& VAction::ActionQueue() {
  // Never destroyed: services held in other statics cancel their actions at exit.
  static auto* queue = new VQueue<std::shared_ptr<VAction>>();
  return *queue;
}

// The action must be owned by a shared_ptr, or shared_from_this throws std::bad_weak_ptr.
void VAction::Schedule() { ActionQueue().Enqueue(shared_from_this()); }

void VAction::Cancel() { ActionQueue().Remove(shared_from_this()); }

void VAction::InitVAction() {
  // One subscription, also when the hook runs again.
  static std::atomic<std::uint64_t> subscription{0};
  if (auto old = subscription.exchange(0)) VGameObj::OnUpdate().Remove(old);
  subscription = VGameObj::OnUpdate().Add(&VAction::SchedulerStep);
}

void VAction::SchedulerStep() {
  auto action = ActionQueue().TryDequeue();
  if (!action) return;
  if ((*action)->CanInvoke()) {
    std::shared_ptr<VAction> due = std::move(*action);
    engine::ThreadPool::Shared().Post([due] { due->Invoke(); });
  } else {
    // Queued again rather than waited for, so an action that is not yet due does not hold up the
    // others.
    ActionQueue().Enqueue(std::move(*action));
  }
}

void UnitAction::Invoke() {
  try {
    action_();
    isDone_ = true;
  } catch (...) {
    std::lock_guard guard(mutex_);
    exception_ = std::current_exception();
  }
}

std::exception_ptr UnitAction::Exception() const {
  std::lock_guard guard(mutex_);
  return exception_;
}

MainThreadAction::MainThreadAction(std::function<void()> action)
    : ChainAction(std::make_shared<UnitAction>(std::move(action))) {}

void MainThreadAction::Invoke() {
  if (VThreadService::IsMainThread()) {
    BaseAction->Invoke();
  } else {
    VThreadService::MainThreadActions().Enqueue(
        std::static_pointer_cast<MainThreadAction>(shared_from_this()));
  }
}

WaitInit::WaitInit(std::function<void()> action)
    : ChainAction(std::make_shared<UnitAction>(std::move(action))) {}

bool WaitInit::CanInvoke() const {
  return VantorMain::InitState() == ExecState::Succeed && BaseAction->CanInvoke();
}

DelayAction::DelayAction(std::shared_ptr<VAction> baseAction, std::chrono::milliseconds delay)
    : ChainAction(std::move(baseAction)), createTime_(VTime::CurrentTimeMillis()), delayTime_(delay) {}

DelayAction::DelayAction(std::function<void()> action, std::chrono::milliseconds delay)
    : DelayAction(std::make_shared<UnitAction>(std::move(action)), delay) {}

bool DelayAction::CanInvoke() const {
  // Created at 1,000 with a delay of 500, it is due from 1,500 on, and then still depends on its
  // base's own condition.
  return createTime_ + delayTime_.count() <= VTime::CurrentTimeMillis() && BaseAction->CanInvoke();
}

RepeatAction::RepeatAction(std::shared_ptr<VAction> baseAction, std::chrono::milliseconds timeSpan)
    : EndAction(std::move(baseAction)), TimeSpan(timeSpan), invokableTime_(VTime::CurrentTimeMillis()) {}

RepeatAction::RepeatAction(std::function<void()> action, std::chrono::milliseconds timeSpan)
    : RepeatAction(std::make_shared<UnitAction>(std::move(action)), timeSpan) {}

bool RepeatAction::CanInvoke() const {
  return invokableTime_.load() <= VTime::CurrentTimeMillis() && BaseAction->CanInvoke();
}

void RepeatAction::Invoke() {
  if (cancel_) return;
  BaseAction->Invoke();
  // Counted from the end of the run: started at 1,000 and running for 300 with a TimeSpan of 500,
  // it is due again at 1,800.
  invokableTime_ = VTime::CurrentTimeMillis() + TimeSpan.count();
  // A cancel that arrived while the base ran must not be undone here.
  if (!cancel_) Schedule();
}

void RepeatAction::Cancel() {
  // Set before the removal, so an entry queued again after it still stops at the check in Invoke.
  cancel_ = true;
  VAction::Cancel();
}

void ScheduleAction::Invoke() {
  if (cancel_) return;
  // Counted from the start of the run: started at 1,000 with a TimeSpan of 500, it is due again at
  // 1,500 however long the base takes. A base that runs longer than TimeSpan can therefore overlap
  // its next run.
  invokableTime_ = VTime::CurrentTimeMillis() + TimeSpan.count();
  Schedule();
  BaseAction->Invoke();
}

}  // namespace vantor
