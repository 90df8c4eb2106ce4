#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Component;
class AsyncOperation;
class RoutineScheduler;
struct RoutineEntry;

// What a routine can wait for with co_await.
//
// gcc 12 destroys a temporary in a co_await expression twice. A wait whose
// condition captures heap state by value (a shared_ptr, a string) must be named
// first:  WaitUntil ready{[data] { return data->done; }};  co_await std::move(ready);
struct WaitForSeconds {
  float seconds;
};  // scaled time: frozen while the time scale is 0
struct WaitForSecondsRealtime {
  float seconds;
};  // unscaled time: runs whatever the time scale
struct NextFrame {};
struct EndOfFrame {};
struct WaitUntil {
  std::function<bool()> condition;
};
struct WaitWhile {
  std::function<bool()> condition;
};

class Routine;

// Identifies a started routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::uint64_t id) : id_(id) {}
  std::uint64_t Id() const { return id_; }
  bool IsValid() const { return id_ != 0; }
  bool IsRunning() const;
  bool operator==(const RoutineHandle&) const = default;

 private:
  std::uint64_t id_ = 0;
};

// A routine is a C++20 coroutine owned by a component and resumed by the frame
// loop. It starts when handed to Component::StartCoroutine (running at once up
// to its first wait) or when another routine awaits it.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct WaitAwaiter {
    bool ready;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineEntry* entry = nullptr;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    WaitAwaiter await_transform(WaitForSeconds w);
    WaitAwaiter await_transform(WaitForSecondsRealtime w);
    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(EndOfFrame);
    WaitAwaiter await_transform(WaitUntil w);
    WaitAwaiter await_transform(WaitWhile w);
    WaitAwaiter await_transform(Routine&& child);
    WaitAwaiter await_transform(RoutineHandle other);
    WaitAwaiter await_transform(std::shared_ptr<AsyncOperation> op);
    template <class Op>
    requires std::is_base_of_v<AsyncOperation, Op> WaitAwaiter await_transform(std::shared_ptr<Op> op) {
      return await_transform(std::static_pointer_cast<AsyncOperation>(op));
    }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine frame to the scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

}  // namespace engine
