#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace vantor {

// A resumable sequence of steps, advanced one step per frame by a Sequence.
// Inside a routine:
//   co_yield VRoutine::NextFrame{};  // wait one frame
//   co_yield OtherRoutine();        // run another routine to its end first
// An exception escaping the body ends the routine; MoveNext rethrows it.
class VRoutine {
 public:
  struct NextFrame {};
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    std::exception_ptr error;
    std::unique_ptr<VRoutine> child;  // yielded routine, taken by the runner

    VRoutine get_return_object() { return VRoutine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(NextFrame) noexcept { return {}; }
    std::suspend_always yield_value(VRoutine routine) {
      child = std::make_unique<VRoutine>(std::move(routine));
      return {};
    }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };

  VRoutine() = default;
  VRoutine(VRoutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  VRoutine& operator=(VRoutine&& other) noexcept {
    if (this != &other) {
      Destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  VRoutine(const VRoutine&) = delete;
  ~VRoutine() { Destroy(); }

  // Runs to the next yield. False once the routine has finished; rethrows an
  // exception that ended it.
  bool MoveNext() {
    if (!handle_ || handle_.done()) return false;
    handle_.resume();
    if (handle_.promise().error) std::rethrow_exception(std::exchange(handle_.promise().error, nullptr));
    return !handle_.done();
  }
  // The routine yielded by the last step, if any.
  std::unique_ptr<VRoutine> TakeChild() { return handle_ ? std::move(handle_.promise().child) : nullptr; }
  bool Done() const { return !handle_ || handle_.done(); }

 private:
  explicit VRoutine(Handle handle) : handle_(handle) {}
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

}  // namespace vantor
