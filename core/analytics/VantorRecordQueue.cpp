/*
 * Keeps record makers in order until a receiver is set, then passes new ones straight to it. One
 * mutex guards the list and the receiver, but receivers run after it is released, so a receiver
 * may call back into the queue.
 */
#include "core/analytics/VantorRecordQueue.h"

#include <mutex>

namespace mk {
namespace {

struct QueueState {
  std::mutex mutex;
  std::vector<PendingVantorRecord> pending;
  VantorRecordQueue::Receiver receiver;
};

QueueState& State() {
  static QueueState state;
  return state;
}

}  // namespace

void VantorRecordQueue::Push(PendingVantorRecord record) {
  Receiver receiver;
  {
    std::lock_guard lock(State().mutex);
    if (!State().receiver) {
      State().pending.push_back(std::move(record));
      return;
    }
    receiver = State().receiver;
  }
  receiver(record);
}

void VantorRecordQueue::SetReceiver(Receiver receiver) {
  std::vector<PendingVantorRecord> waiting;
  {
    std::lock_guard lock(State().mutex);
    State().receiver = receiver;
    // Setting a null receiver leaves the waiting records in place for the next one.
    if (receiver) waiting.swap(State().pending);
  }
  for (const auto& record : waiting) receiver(record);
}

std::vector<PendingVantorRecord> VantorRecordQueue::Pending() {
  std::lock_guard lock(State().mutex);
  return State().pending;
}

void VantorRecordQueue::Reset() {
  std::lock_guard lock(State().mutex);
  State().pending.clear();
  State().receiver = nullptr;
}

}  // namespace mk
