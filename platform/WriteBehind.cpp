/*
 * Keeps callbacks under ids and a queue of the ids whose write was put off. Defer queues an id
 * while a frame runs, and FlushAll takes ids from the front and runs the matching callback until
 * the queue is empty. There is no lock: Defer, Cancel and FlushAll turn away threads other than
 * the owner, and the thread that last called Register is the owner.
 */
#include "platform/WriteBehind.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "platform/Application.h"

namespace engine {
namespace {

struct Entry {
  std::uint64_t id;
  WriteBehind::Write write;
};

struct State {
  std::thread::id owner = std::this_thread::get_id();
  std::vector<Entry> entries;
  std::vector<std::uint64_t> waiting;  // in the order asked for
  std::uint64_t nextId = 1;
  bool flushing = false;
};

State& TheState() {
  static State state;
  return state;
}

bool OnOwnerThread() { return std::this_thread::get_id() == TheState().owner; }

}  // namespace

std::uint64_t WriteBehind::Register(Write write) {
  State& s = TheState();
  s.owner = std::this_thread::get_id();  // the game's main thread registers
  const std::uint64_t id = s.nextId++;
  s.entries.push_back({id, std::move(write)});
  return id;
}

void WriteBehind::Unregister(std::uint64_t id) {
  State& s = TheState();
  std::erase_if(s.entries, [id](const Entry& e) { return e.id == id; });
  std::erase(s.waiting, id);
}

bool WriteBehind::Defer(std::uint64_t id) {
  if (!OnOwnerThread() || !Application::Exists() || !Application::Current().InFrame()) return false;
  State& s = TheState();
  if (std::find(s.waiting.begin(), s.waiting.end(), id) == s.waiting.end()) s.waiting.push_back(id);
  return true;
}

void WriteBehind::Cancel(std::uint64_t id) {
  if (OnOwnerThread()) std::erase(TheState().waiting, id);
}

bool WriteBehind::Waiting(std::uint64_t id) {
  const State& s = TheState();
  return std::find(s.waiting.begin(), s.waiting.end(), id) != s.waiting.end();
}

void WriteBehind::FlushAll() {
  State& s = TheState();
  if (s.flushing || s.waiting.empty() || !OnOwnerThread()) return;
  s.flushing = true;
  // A write may ask for more; those join this flush.
  while (!s.waiting.empty()) {
    const std::uint64_t id = s.waiting.front();
    // Taken off the queue before the write runs, so a write that defers its own id is queued
    // again.
    s.waiting.erase(s.waiting.begin());
    for (const Entry& e : s.entries) {
      if (e.id == id) {
        // Runs a copy, since the write may register or unregister entries, which can move or
        // destroy the one in the vector.
        Write write = e.write;
        write();
        break;
      }
    }
  }
  s.flushing = false;
}

}  // namespace engine
