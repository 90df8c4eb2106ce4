/*
 * Turns each co_await inside a routine into a wait recorded on its scheduler entry. An
 * await_transform overload either returns {true}, and the body goes on without suspending, or
 * fills the entry through BeginWait() and returns {false}; RoutineScheduler later reads that entry
 * to decide when to resume. The entry pointer must be set before the body first runs, which
 * RoutineScheduler::Start() does.
 */
#include "platform/Routine.h"

#include "platform/Application.h"
#include "platform/AsyncOperation.h"
#include "platform/RoutineScheduler.h"
#include "platform/Time.h"

namespace engine {
namespace {

// Clears what the previous wait left, so overloads set condition, operation or awaitedRoutine
// after this call. yieldFrame keeps a timed wait from ending in the frame it began: WaitForSeconds
// of 0 still resumes in the next frame at the earliest.
void BeginWait(RoutineEntry* entry, WaitKind kind, double due) {
  entry->kind = kind;
  entry->due = due;
  entry->yieldFrame = Time::frameCount();
  entry->condition = nullptr;
  entry->operation.reset();
  entry->awaitedRoutine = 0;
}

}  // namespace

bool RoutineHandle::IsRunning() const {
  return id_ != 0 && Application::Exists() && Application::Current().Routines().IsRunning(id_);
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  // A routine that was never started still owns its frame.
  if (handle_) handle_.destroy();
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
  BeginWait(entry, WaitKind::ScaledTime, Time::time() + w.seconds);
  return {false};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  BeginWait(entry, WaitKind::Realtime, Time::realtimeSinceStartup() + w.seconds);
  return {false};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
  BeginWait(entry, WaitKind::Frame, Time::time());
  return {false};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(EndOfFrame) {
  BeginWait(entry, WaitKind::EndOfFrame, Time::time());
  // End-of-frame waits end in the frame they begin.
  entry->yieldFrame = Time::frameCount() - 1;
  return {false};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
  if (w.condition()) return {true};
  BeginWait(entry, WaitKind::Condition, Time::time());
  entry->condition = std::move(w.condition);
  // IsReady() lets the routine go on when condition() differs from this flag, so false waits for
  // true.
  entry->conditionWhile = false;
  return {false};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitWhile w) {
  if (!w.condition()) return {true};
  BeginWait(entry, WaitKind::Condition, Time::time());
  entry->condition = std::move(w.condition);
  entry->conditionWhile = true;
  return {false};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(Routine&& child) {
  RoutineScheduler& scheduler = Application::Current().Routines();
  RoutineEntry* self = entry;
  std::uint64_t childId = scheduler.StartChild(*self, std::move(child));
  // StartChild() has already run the child to its first wait, so a child that had none, or that
  // threw, is over by now and there is nothing to wait for.
  if (!scheduler.IsRunning(childId)) return {true};
  BeginWait(self, WaitKind::Routine, Time::time());
  self->awaitedRoutine = childId;
  return {false};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(RoutineHandle other) {
  if (!other.IsRunning()) return {true};
  BeginWait(entry, WaitKind::Routine, Time::time());
  entry->awaitedRoutine = other.Id();
  return {false};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(std::shared_ptr<AsyncOperation> op) {
  if (!op || op->isDone()) return {true};
  BeginWait(entry, WaitKind::Async, Time::time());
  entry->operation = std::move(op);
  return {false};
}

}  // namespace engine
