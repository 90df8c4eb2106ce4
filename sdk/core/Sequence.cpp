/*
 * Steps a stack of routines from the top: a yielded child is pushed, a finished or throwing
 * routine is popped, and a stored exception stops further steps.
 */
#include "sdk/core/Sequence.h"

#include <stdexcept>

namespace vantor {

Sequence::Sequence(VRoutine root) { stack_.push_back(std::make_unique<VRoutine>(std::move(root))); }

bool Sequence::MoveNext() {
  if (Done()) return false;
  VRoutine& top = *stack_.back();
  try {
    if (top.MoveNext()) {
      if (auto child = top.TakeChild()) stack_.push_back(std::move(child));
    } else {
      stack_.pop_back();
    }
  } catch (...) {
    // Must precede the pop: Cancel records nothing once the stack is empty, so a lone root's
    // failure would look like a normal end.
    OnException(std::current_exception());
    stack_.pop_back();  // a routine that threw has ended
  }
  return true;
}

void Sequence::Cancel() {
  if (!Done()) exception_ = std::make_exception_ptr(std::runtime_error("sequence cancelled"));
}

void Sequence::OnException(std::exception_ptr) { Cancel(); }

void SequenceWrap::OnException(std::exception_ptr error) {
  if (!ifDropOut_) {
    Sequence::OnException(error);
    return;
  }
  try {
    ifDropOut_(error);
  } catch (...) {
  }
}

}  // namespace vantor
