#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/analytics/BaseVantorLog.h"
#include "sdk/core/VQueue.h"

namespace vantor {

class RepeatAction;

// Keeps sent records in a bounded queue and uploads the whole queue as one
// batch every 15 seconds on a worker; unsent records are kept in the SDK
// store across stops and restarts.
class LogSendService {
 public:
  static constexpr int kMaxSize = 100;
  static constexpr std::int64_t kFlushPeriodMs = 15'000;
  static constexpr const char* CachedRequestList = "Request_Queue";

  static LogSendService& Instance();

  // `cacheKey` names the stored queue; a testing service flushes only while
  // "vCoreAnalyticTesting" is on, towards the testing endpoints.
  LogSendService(std::string cacheKey, bool testing);
  virtual ~LogSendService();
  LogSendService(const LogSendService&) = delete;
  LogSendService& operator=(const LogSendService&) = delete;
  // Schedules the flushes and subscribes to the host's stop and continue.
  void Start(const std::shared_ptr<LogSendService>& self);

  void Enqueue(std::shared_ptr<const PlainLog> log);
  // One upload of what is queued now; records leave the queue only when the
  // request succeeded, and only those that were in it.
  void FlushQueue();
  // Drains the queue into the store (game stop).
  void SaveRequest();
  // Appends the stored records behind the queued ones (start and continue).
  // The store keeps them until the next save or until a batch holding them
  // is accepted, so a stop at any moment of the first use cannot lose them.
  void LoadRequests();

  std::vector<std::shared_ptr<const PlainLog>> Queued() const { return queue_->Snapshot(); }
  // Runs of FlushQueue that have ended (tests wait on it).
  std::uint64_t FlushCount() const { return flushCount_.load(); }
  // When the next flush is due (ms); it moves 15 s past the end of each run.
  std::int64_t NextFlushDueMillis() const;

  // Stops the service's schedule and drops it; the next Instance() starts
  // afresh and reads the store again (tests).
  static void ResetForTesting();

  // The steps of a service's first use, on the thread of the first Send.
  enum class StartStep { BeforeLoad, BeforeSubscribe, Started };
  // Called at each step (tests force a stop in between).
  static void SetStartHookForTesting(std::function<void(StartStep)> hook);

 private:
  bool ShouldFlush() const;
  // Stores the loaded records still kept (after some were accepted); call under queueMutex_.
  void StoreKeptRecords();

  std::string cacheKey_;
  bool testing_;
  std::unique_ptr<VLimitQueue<std::shared_ptr<const PlainLog>>> queue_;
  // The stored records that are also queued: the store value is left as it
  // is at a load and replaced at the next save. Guarded by queueMutex_.
  std::vector<std::shared_ptr<const PlainLog>> fromStore_;
  bool storeLoaded_ = false;

  // Enqueue, the drain at a stop and the removal after a flight take turns,
  // so a removal sees exactly the records the flight sent.
  mutable std::mutex queueMutex_;
  std::mutex flushMutex_;  // one flight at a time
  std::atomic<std::uint64_t> flushCount_{0};
  std::shared_ptr<RepeatAction> flushing_;
  std::uint64_t stopSubscription_ = 0;
  std::uint64_t continueSubscription_ = 0;
};

// The same towards the testing endpoints, while "vCoreAnalyticTesting" is on.
class TestLogSendService {
 public:
  static constexpr const char* CachedRequestList = "Request_Queue_Test";
  static LogSendService& Instance();
};

}  // namespace vantor
