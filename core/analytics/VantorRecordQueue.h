#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "sdk/analytics/BaseVantorLog.h"

namespace mk {

// A publisher SDK record the game has sent, made only when the SDK can take
// it: the SDK's records read its store when they are made, and the store is
// up only after the first scene.
struct PendingVantorRecord {
  std::string_view event;  // the SDK record's event name
  std::function<std::shared_ptr<vantor::PlainLog>()> make;
};

// Where the game's SDK records go. Until the SDK installs its receiver the
// records wait here in order; installing one hands it every waiting record first.
class VantorRecordQueue {
 public:
  using Receiver = std::function<void(const PendingVantorRecord&)>;

  // Queues the SDK record `Record` made from these arguments.
  template <class Record, class... Args>
  static void Push(Args... args) {
    Push({Record::kEvent, [args...] { return std::make_shared<Record>(args...); }});
  }
  static void Push(PendingVantorRecord record);
  static void SetReceiver(Receiver receiver);
  // The records waiting for a receiver (oldest first).
  static std::vector<PendingVantorRecord> Pending();
  // Drops waiting records and the receiver (tests).
  static void Reset();
};

}  // namespace mk
