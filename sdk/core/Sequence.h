#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "sdk/core/VRoutine.h"

namespace vantor {

// Runs a routine and every routine it yields, depth first: a yielded routine
// runs to its end before its parent continues. One step per MoveNext.
class Sequence {
 public:
  explicit Sequence(VRoutine root);
  virtual ~Sequence() = default;

  // One step. False once the runner is done.
  bool MoveNext();
  bool Done() const { return exception_ != nullptr || stack_.empty(); }
  bool Failed() const { return exception_ != nullptr; }
  std::exception_ptr Exception() const { return exception_; }

  // Ends the runner (when not done) with a cancellation.
  void Cancel();
  // Clears a cancellation so the runner may go on.
  void TryContinue() { exception_ = nullptr; }

 protected:
  // The reaction to an exception thrown by a routine (already dropped from the
  // stack): by default the runner ends with a cancellation.
  virtual void OnException(std::exception_ptr error);

 private:
  std::vector<std::unique_ptr<VRoutine>> stack_;
  std::exception_ptr exception_;
};

// A runner whose routines' exceptions go to a callback; the runner then goes
// on with the routine's parent. Without a callback it behaves as Sequence.
class SequenceWrap : public Sequence {
 public:
  SequenceWrap(VRoutine root, std::function<void(std::exception_ptr)> ifDropOut)
      : Sequence(std::move(root)), ifDropOut_(std::move(ifDropOut)) {}

 protected:
  void OnException(std::exception_ptr error) override;

 private:
  std::function<void(std::exception_ptr)> ifDropOut_;
};

}  // namespace vantor
