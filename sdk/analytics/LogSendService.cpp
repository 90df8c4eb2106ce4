#include "sdk/analytics/LogSendService.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <utility>

#include "sdk/analytics/AnalyticConfig.h"
#include "sdk/analytics/LogWrapper.h"
#include "sdk/analytics/VantorLogs.h"
#include "sdk/core/VAction.h"
#include "sdk/core/VDataPool.h"
#include "sdk/core/VGameObj.h"

namespace vantor {
namespace {

std::mutex gInstancesMutex;
std::shared_ptr<LogSendService> gMain;
std::shared_ptr<LogSendService> gTesting;
std::function<void(LogSendService::StartStep)> gStartHook;

void StartStep(LogSendService::StartStep step) {
  if (gStartHook) gStartHook(step);
}

LogSendService& Get(std::shared_ptr<LogSendService>& slot, const char* key, bool testing) {
  std::lock_guard guard(gInstancesMutex);
  if (!slot) {
    StartStep(LogSendService::StartStep::BeforeLoad);
    slot = std::make_shared<LogSendService>(key, testing);
    slot->LoadRequests();
    // Start comes after the load, so the first flush already sees the stored records;
    // a stop before the subscription finds them still in the store.
    StartStep(LogSendService::StartStep::BeforeSubscribe);
    slot->Start(slot);
    StartStep(LogSendService::StartStep::Started);
  }
  return *slot;
}

std::shared_ptr<LogSendService> Take(std::shared_ptr<LogSendService>& slot) {
  std::lock_guard guard(gInstancesMutex);
  return std::exchange(slot, nullptr);
}

}  // namespace

LogSendService& LogSendService::Instance() { return Get(gMain, CachedRequestList, false); }
LogSendService& TestLogSendService::Instance() { return Get(gTesting, CachedRequestList, true); }

LogSendService::LogSendService(std::string cacheKey, bool testing)
    : cacheKey_(std::move(cacheKey)),
      testing_(testing),
      queue_(std::make_unique<VLimitQueue<std::shared_ptr<const PlainLog>>>(kMaxSize)) {}

LogSendService::~LogSendService() {
  if (flushing_) flushing_->Cancel();
  if (stopSubscription_) VGameObj::OnGameStop().Remove(stopSubscription_);
  if (continueSubscription_) VGameObj::OnGameContinue().Remove(continueSubscription_);
}

void LogSendService::Start(const std::shared_ptr<LogSendService>& self) {
  std::weak_ptr<LogSendService> weak = self;
  flushing_ = std::make_shared<RepeatAction>(
      [weak] {
        if (auto service = weak.lock()) service->FlushQueue();
      },
      std::chrono::milliseconds(kFlushPeriodMs));
  flushing_->Schedule();
  stopSubscription_ = VGameObj::OnGameStop().Add([weak] {
    if (auto service = weak.lock()) service->SaveRequest();
  });
  continueSubscription_ = VGameObj::OnGameContinue().Add([weak] {
    if (auto service = weak.lock()) service->LoadRequests();
  });
}

void LogSendService::Enqueue(std::shared_ptr<const PlainLog> log) {
  if (!log) return;
  std::lock_guard guard(queueMutex_);
  queue_->Enqueue(std::move(log));
}

std::int64_t LogSendService::NextFlushDueMillis() const { return flushing_ ? flushing_->invokableTime() : 0; }

bool LogSendService::ShouldFlush() const {
  return !testing_ || AnalyticConfigs::Instance()->vCoreAnalyticTesting;
}

void LogSendService::FlushQueue() {
  std::lock_guard flight(flushMutex_);
  struct CountRun {
    std::atomic<std::uint64_t>& count;
    ~CountRun() { ++count; }
  } countRun{flushCount_};

  if (!ShouldFlush()) return;
  const auto batch = queue_->Snapshot();
  if (batch.empty()) return;
  try {
    if (testing_) {
      std::vector<TestWrapper> wrappers;
      wrappers.reserve(batch.size());
      for (const auto& log : batch) wrappers.emplace_back(*log);
      BatchTestWrapper(wrappers).Send();
    } else {
      std::vector<DataWrapper> wrappers;
      wrappers.reserve(batch.size());
      for (const auto& log : batch) wrappers.emplace_back(*log);
      BatchWrapper(wrappers).Send();
    }
  } catch (const std::exception& e) {
    CoreLogger::Warning(e);
    return;
  } catch (...) {
    return;
  }
  // Exactly the records of the batch leave: ones added, dropped or drained
  // meanwhile are neither lost nor sent twice by this removal.
  const std::set<const PlainLog*> sent = [&batch] {
    std::set<const PlainLog*> ids;
    for (const auto& log : batch) ids.insert(log.get());
    return ids;
  }();
  const auto wasSent = [&sent](const auto& log) { return sent.count(log.get()) > 0; };
  std::lock_guard guard(queueMutex_);
  auto remaining = queue_->Clear();
  remaining.erase(std::remove_if(remaining.begin(), remaining.end(), wasSent), remaining.end());
  queue_->EnqueueAll(remaining);
  // Accepted records leave the store too, so a kill now cannot send them again.
  const auto kept = std::remove_if(fromStore_.begin(), fromStore_.end(), wasSent);
  if (kept != fromStore_.end()) {
    fromStore_.erase(kept, fromStore_.end());
    StoreKeptRecords();
  }
}

void LogSendService::StoreKeptRecords() {
  if (fromStore_.empty()) {
    VDataPool::Instance().Save(cacheKey_, Json(nullptr));
    return;
  }
  Json list = Json::array();
  for (const auto& log : fromStore_) list.push_back(log->ToStored());
  VDataPool::Instance().Save(cacheKey_, list);
}

void LogSendService::SaveRequest() {
  // Under the queue's lock from the drain to the store, so a load or an
  // accepted flight never sees the records in neither place.
  std::lock_guard guard(queueMutex_);
  const auto drained = queue_->Clear();
  Json list = Json::array();
  for (const auto& log : drained) list.push_back(log->ToStored());
  // The stored records that were loaded are among the drained ones (or were
  // accepted or pushed out since); any others, never loaded, stay in front.
  const bool replace = storeLoaded_;
  VDataPool::Instance().Compute<Json>(cacheKey_, [&list, replace](bool exists, const Json& old) {
    Json merged = !replace && exists && old.is_array() ? old : Json::array();
    for (auto& entry : list) merged.push_back(std::move(entry));
    return merged;
  });
  fromStore_.clear();
  storeLoaded_ = false;
}

void LogSendService::LoadRequests() {
  std::lock_guard guard(queueMutex_);
  // Still in memory since the last load: a stop came before this service
  // heard of stops, so nothing was saved in between.
  if (storeLoaded_) return;
  storeLoaded_ = true;
  const Json stored = VDataPool::Instance().GetOrDefault<Json>(cacheKey_, Json(nullptr));
  if (!stored.is_array()) return;
  std::vector<std::shared_ptr<const PlainLog>> loaded;
  for (const auto& entry : stored) {
    if (!entry.is_object()) continue;
    auto tag = entry.find("$type");
    if (tag == entry.end() || !tag->is_string()) continue;
    auto log = CreateStoredLog(tag->get<std::string>());
    if (!log) continue;
    log->ReadStored(entry);
    loaded.push_back(std::move(log));
  }
  fromStore_ = loaded;
  queue_->EnqueueAll(loaded);
}

void LogSendService::SetStartHookForTesting(std::function<void(StartStep)> hook) {
  std::lock_guard guard(gInstancesMutex);
  gStartHook = std::move(hook);
}

void LogSendService::ResetForTesting() {
  for (auto* slot : {&gMain, &gTesting}) {
    if (auto service = Take(*slot)) {
      service->flushing_->Cancel();
      // A flight in progress ends before the service goes.
      std::lock_guard flight(service->flushMutex_);
    }
  }
}

}  // namespace vantor
