#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Object.h"
#include "platform/Routine.h"

namespace engine {

class Component;

enum class WaitKind { Frame, ScaledTime, Realtime, EndOfFrame, Condition, Routine, Async };

struct RoutineEntry {
  std::uint64_t id = 0;
  std::uint64_t sequence = 0;  // start order, breaks ties between equal due times
  Routine::Handle handle;
  Ref<Component> owner;
  bool ownerless = false;
  WaitKind kind = WaitKind::Frame;
  double due = 0;               // on the clock of the wait (scaled or real)
  std::int64_t yieldFrame = 0;  // a wait never ends in the frame it began
  std::function<bool()> condition;
  bool conditionWhile = false;  // WaitWhile: resume once the condition is false
  std::uint64_t awaitedRoutine = 0;
  std::shared_ptr<AsyncOperation> operation;
  std::uint64_t parent = 0;
  bool finished = false;
  bool running = false;
};

// Runs the routines of every component. Routines resume in the order they
// became due; equal due times resume in the order the routines started.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();

  // Starts a routine owned by `owner` (may be null for an engine-owned routine)
  // and runs it up to its first wait.
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAllOwnedBy(const Component* owner);
  void StopAll();
  bool IsRunning(std::uint64_t id) const;

  // Frame phases: routines waiting on frames, time, conditions, other routines
  // and operations resume in the update phase; EndOfFrame waits after rendering.
  void ResumeUpdatePhase();
  void ResumeEndOfFramePhase();

  std::size_t Count() const;

  // Used by the awaiters.
  RoutineEntry* Current() const { return current_; }
  std::uint64_t StartChild(RoutineEntry& parent, Routine child);
  RoutineEntry* Find(std::uint64_t id) const;

 private:
  void Resume(RoutineEntry& entry);
  void Finish(RoutineEntry& entry);
  bool IsReady(const RoutineEntry& entry) const;
  bool OwnerGone(const RoutineEntry& entry) const;
  void Compact();

  std::vector<std::unique_ptr<RoutineEntry>> entries_;
  std::uint64_t nextId_ = 1;
  std::uint64_t nextSequence_ = 1;
  RoutineEntry* current_ = nullptr;
};

}  // namespace engine
