/*
 * Numbers the stages of a run; CanStart allows a first start or a retry after failure, but not
 * while processing or after success.
 */
#pragma once

#include <cstdint>

namespace vantor {

enum class ExecState : std::int32_t { NotStarted = 0, Processing = 1, Succeed = 2, Failed = 3 };

struct ExecStates {
  static constexpr bool CanStart(ExecState state) {
    return state == ExecState::NotStarted || state == ExecState::Failed;
  }
};

}  // namespace vantor
