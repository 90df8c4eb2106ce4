#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// Durable writes that may wait for the end of the frame, so a frame that asks
// for the same save five times writes it once. The order of durable writes
// still holds: before any other durable write (an atomic file replace, the
// preference store's commit) every waiting write is carried out first, so a
// save asked for before a preference commit is on disk before it. Main
// thread only; a call from another thread flushes nothing.
class WriteBehind {
 public:
  using Write = std::function<void()>;

  // A write that can wait; returns its id.
  static std::uint64_t Register(Write write);
  static void Unregister(std::uint64_t id);

  // True when the write waits (inside a frame); false when the caller should
  // write now (outside any frame). Asking twice in a frame writes once.
  static bool Defer(std::uint64_t id);
  // Forgets a waiting write (its data was replaced by a later write).
  static void Cancel(std::uint64_t id);
  // Carries out every waiting write, in the order they were asked for.
  static void FlushAll();
  static bool Waiting(std::uint64_t id);
};

}  // namespace engine
