/*
 * Runs coroutines as part of the frame: Start() runs a routine to its first wait, and the two
 * phase methods later resume those whose wait is over. Each routine's state is a RoutineEntry held
 * by unique_ptr in entries_, so its address stays valid when routines start others and the vector
 * grows. Stopping goes through Finish(), which marks the entry and destroys the coroutine frame,
 * or leaves that to Resume() while the routine is executing. Finished entries stay listed until
 * Compact() drops them.
 */
#include "platform/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "platform/AsyncOperation.h"
#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = nextId_++;
  entry->sequence = nextSequence_++;
  entry->handle = handle;
  entry->owner = owner;
  // Kept apart from owner, so that OwnerGone() can tell a routine without an owner from one whose
  // owner has been destroyed.
  entry->ownerless = owner == nullptr;
  // Set before Resume(), since the first co_await writes to the entry.
  handle.promise().entry = entry.get();
  RoutineEntry* raw = entry.get();
  entries_.push_back(std::move(entry));
  Resume(*raw);
  return RoutineHandle(raw->id);
}

std::uint64_t RoutineScheduler::StartChild(RoutineEntry& parent, Routine child) {
  Component* owner = parent.owner.Get();
  RoutineHandle h = Start(parent.ownerless ? nullptr : owner, std::move(child));
  if (RoutineEntry* entry = Find(h.Id())) entry->parent = parent.id;
  return h.Id();
}

RoutineEntry* RoutineScheduler::Find(std::uint64_t id) const {
  for (const auto& e : entries_) {
    if (e->id == id) return e.get();
  }
  return nullptr;
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const {
  RoutineEntry* e = Find(id);
  return e && !e->finished;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (RoutineEntry* e = Find(handle.Id())) Finish(*e);
}

void RoutineScheduler::StopAllOwnedBy(const Component* owner) {
  // Indexed, because destroying a frame runs the destructors of its locals, which may start
  // routines and grow entries_.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    RoutineEntry& e = *entries_[i];
    if (!e.finished && !e.ownerless && e.owner.Address() == owner) Finish(e);
  }
}

void RoutineScheduler::StopAll() {
  for (std::size_t i = 0; i < entries_.size(); ++i) Finish(*entries_[i]);
  Compact();
}

std::size_t RoutineScheduler::Count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->finished; }));
}

void RoutineScheduler::Resume(RoutineEntry& entry) {
  // Routines nest when one starts another, so the outer one is put back afterwards.
  RoutineEntry* previous = current_;
  current_ = &entry;
  entry.running = true;
  entry.handle.resume();
  entry.running = false;
  current_ = previous;
  if (entry.finished) {
    // Stopped from inside its own body: the frame can go now that it is suspended.
    if (entry.handle) {
      entry.handle.destroy();
      entry.handle = {};
    }
    return;
  }
  if (entry.handle.done()) {
    // Logged and not passed on, so the other routines still run. The promise can still be read
    // because final_suspend keeps the frame.
    if (auto error = entry.handle.promise().error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        Log::Error("routine of {} threw: {}",
                   entry.ownerless         ? "engine"
                   : entry.owner.Address() ? "a component"
                                           : "?",
                   e.what());
      } catch (...) {
        Log::Error("routine threw a non-standard exception");
      }
    }
    Finish(entry);
  }
}

void RoutineScheduler::Finish(RoutineEntry& entry) {
  if (entry.finished) return;
  entry.finished = true;
  if (entry.handle && !entry.running) {
    entry.handle.destroy();
    entry.handle = {};
  }
  entry.condition = nullptr;
  entry.operation.reset();
  // Children die with their parent.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    RoutineEntry& child = *entries_[i];
    if (child.parent == entry.id && !child.finished) Finish(child);
  }
}

bool RoutineScheduler::OwnerGone(const RoutineEntry& entry) const {
  if (entry.ownerless) return false;
  Component* owner = entry.owner.Get();
  // An inactive game object ends the routine at the next phase rather than pausing it.
  return !owner || owner->IsDestroyRequested() || !owner->gameObject()->activeInHierarchy();
}

bool RoutineScheduler::IsReady(const RoutineEntry& entry) const {
  if (entry.finished || entry.running) return false;
  // Tested before the frame check, so a parent can go on in the same frame its child ends.
  if (entry.kind == WaitKind::Routine) return !IsRunning(entry.awaitedRoutine);
  if (entry.yieldFrame >= Time::frameCount()) return false;
  switch (entry.kind) {
    case WaitKind::Frame:
      return true;
    case WaitKind::ScaledTime:
      return Time::time() >= entry.due;
    case WaitKind::Realtime:
      return Time::realtimeSinceStartup() >= entry.due;
    case WaitKind::Condition:
      return entry.condition() != entry.conditionWhile;
    case WaitKind::Async:
      return !entry.operation || entry.operation->isDone();
    case WaitKind::EndOfFrame:
      return false;
    case WaitKind::Routine:
      break;
  }
  return false;
}

void RoutineScheduler::ResumeUpdatePhase() {
  // A routine that finishes can release a parent waiting on it in the same
  // frame, so collect again until nothing more is ready.
  for (int pass = 0; pass < 64; ++pass) {
    // After 64 passes, whatever is still ready is left for the next call.
    std::vector<RoutineEntry*> ready;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      RoutineEntry& e = *entries_[i];
      if (e.finished) continue;
      if (OwnerGone(e)) {
        Finish(e);
        continue;
      }
      if (e.kind != WaitKind::EndOfFrame && IsReady(e)) ready.push_back(&e);
    }
    if (ready.empty()) break;
    // Earlier deadlines first: at time 2.1 a wait due at 1.9 resumes before one due at 2.0, and
    // equal ones go in start order.
    std::stable_sort(ready.begin(), ready.end(), [](const RoutineEntry* a, const RoutineEntry* b) {
      if (a->due != b->due) return a->due < b->due;
      return a->sequence < b->sequence;
    });
    for (RoutineEntry* e : ready) {
      // Asked again because a routine resumed earlier in this pass may have stopped this one,
      // removed its owner or changed what it waits for. A wait condition can thus be called more
      // than once per frame.
      if (!e->finished && !OwnerGone(*e) && IsReady(*e)) Resume(*e);
    }
  }
  Compact();
}

// The list is gathered once, so a routine that awaits EndOfFrame again when resumed waits for the
// next call instead of looping here.
void RoutineScheduler::ResumeEndOfFramePhase() {
  std::vector<RoutineEntry*> ready;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    RoutineEntry& e = *entries_[i];
    if (!e.finished && e.kind == WaitKind::EndOfFrame && !e.running) ready.push_back(&e);
  }
  std::stable_sort(ready.begin(), ready.end(),
                   [](const RoutineEntry* a, const RoutineEntry* b) { return a->sequence < b->sequence; });
  for (RoutineEntry* e : ready) {
    if (e->finished) continue;
    if (OwnerGone(*e)) {
      Finish(*e);
      continue;
    }
    Resume(*e);
  }
  Compact();
}

void RoutineScheduler::Compact() {
  if (current_) return;  // never while a routine is on the stack
  // IsRunning() answers false for an erased id just as for a finished one, so old handles stay
  // usable.
  std::erase_if(entries_, [](const auto& e) { return e->finished && !e->running && !e->handle; });
}

}  // namespace engine
