#pragma once

// Rounds of starting the real game and killing it at moments spread over a
// window, for tests that check what each kill left behind.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <thread>

// Milliseconds from `begin` until now.
inline int MillisSince(std::chrono::steady_clock::time_point begin) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin)
          .count());
}

// The rounds a kill test plays: MK_KILL_ROUNDS when set (the stress run uses
// hundreds), else `normal`; a sanitizer build starts the game about fifteen
// times slower, so it plays `sanitized`.
inline int KillRoundCount(int normal, int sanitized) {
  if (const char* env = std::getenv("MK_KILL_ROUNDS")) return std::max(1, std::atoi(env));
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  (void)normal;
  return sanitized;
#else
  (void)sanitized;
  return normal;
#endif
}

// Kills a started game and reaps it, so none outlives its round.
inline void KillGame(pid_t pid) {
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

// Kill moments in milliseconds after the start, drawn evenly from the range.
struct KillWindow {
  int fromMs = 0;
  int toMs = 0;
};

struct KillPlan {
  int rounds = 0;
  std::uint32_t seed = 0;
  KillWindow window;
  // A machine slower than during the timing run starts the game later: after a
  // round its check calls too early, both ends of the window move `laterMs`
  // later and then grow by `laterPercent`.
  int laterMs = 0;
  int laterPercent = 0;
  // After a round whose check calls it too late, both ends move `earlierMs`
  // earlier (not before the start).
  int earlierMs = 0;
};

// What one round's check reads of the files its kill left.
struct KillRound {
  int index = 0;
  int newsBefore = 0;     // earlier rounds whose kill landed after something new was stored
  bool news = false;      // set by the check: this kill landed after something new was stored
  bool tooEarly = false;  // set by the check: the next kills move later
  bool tooLate = false;   // set by the check: the next kills move earlier
};

// For a test about one moment (a claim, a take), whose kills must land both
// before and after it: the next kills move later while none has landed after
// the moment, and earlier while all have.
inline void AimAroundTheMoment(KillRound& round) {
  const int after = round.newsBefore + (round.news ? 1 : 0);
  round.tooEarly = after == 0;
  round.tooLate = after == round.index + 1;
}

// Fails unless some of the `rounds` kills landed before the moment and some
// after it (`after` of them).
inline void ExpectKillsOnBothSides(int after, int rounds, const std::string& moment) {
  EXPECT_GT(after, 0) << "no kill landed after " << moment << " (of " << rounds << ")";
  EXPECT_LT(after, rounds) << "no kill landed before " << moment << " (of " << rounds << ")";
}

// Plays the plan: each round starts the game with `start`, kills it at a
// random moment of the window and hands the round to `check`, if any. Returns
// the rounds with news. A fatal failure ends the rounds, so callers wrap the
// call in ASSERT_NO_FATAL_FAILURE.
inline int KillRounds(const KillPlan& plan, const std::function<pid_t()>& start,
                      const std::function<void(KillRound&)>& check = {}) {
  std::mt19937 random(plan.seed);
  KillWindow window = plan.window;
  int news = 0;
  for (int index = 0; index < plan.rounds; ++index) {
    SCOPED_TRACE("round " + std::to_string(index));
    const pid_t pid = start();
    if (pid <= 0) {
      [] { FAIL() << "the game did not start"; }();
      return news;
    }
    std::uniform_int_distribution<int> delayMs(window.fromMs, window.toMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
    KillGame(pid);
    KillRound round{index, news};
    if (check) check(round);
    if (::testing::Test::HasFatalFailure()) return news;
    news += round.news;
    if (round.tooEarly) {
      for (int* end : {&window.fromMs, &window.toMs}) {
        *end += plan.laterMs;
        *end += *end * plan.laterPercent / 100;
      }
    } else if (round.tooLate) {
      for (int* end : {&window.fromMs, &window.toMs}) *end = std::max(0, *end - plan.earlierMs);
    }
  }
  return news;
}
