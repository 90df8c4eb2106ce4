/*
 * Each record cleans its arguments once, in its constructor, and Send puts a copy of it into the
 * queue. The queue either stores the copy or calls the receiver on the sender's thread. A mutex
 * guards the shared state and is released before any receiver runs.
 */
#include "core/analytics/VantorRecords.h"

#include <cmath>
#include <mutex>

#include "platform/Log.h"

namespace mk {
namespace {

struct QueueState {
  std::mutex mutex;
  std::vector<VantorRecord> pending;
  VantorRecordQueue::Receiver receiver;
};

QueueState& State() {
  // Built on first use, so a record sent during static initialisation still finds a working queue.
  static QueueState state;
  return state;
}

}  // namespace

// The finite check must come before the cast, since converting NaN or infinity to an integer is
// undefined. The cast drops the fraction: 12.9 gives 12, while -3 gives 0.
VLevelLog::VLevelLog(int level, std::string difficultyIn, LevelStatus statusIn, double duration,
                     std::optional<int> waveIn)
    : currentLevel(level < 0 ? 0 : level),
      difficulty(std::move(difficultyIn)),
      status(statusIn),
      durationSeconds(std::isfinite(duration) && duration > 0 ? static_cast<std::int64_t>(duration) : 0),
      wave(waveIn) {}

void VLevelLog::Send() const { VantorRecordQueue::Push(*this); }

// A NaN or infinite price is stored as 0, like a negative one.
VInAppLog::VInAppLog(std::string productIdIn, double price, std::string currencyCode, std::string whereIn,
                     std::string transactionIdIn, std::string purchaseTokenIn, std::optional<int> level,
                     std::optional<std::string> method)
    : productId(std::move(productIdIn)),
      localizedPrice(std::isfinite(price) && price > 0 ? price : 0),
      isoCurrencyCode(std::move(currencyCode)),
      where(std::move(whereIn)),
      transactionId(std::move(transactionIdIn)),
      purchaseToken(std::move(purchaseTokenIn)),
      currentLevel(level),
      purchaseMethod(std::move(method)) {
  // Tests the member, because the parameter has already been moved from. The record is kept and
  // sent with the fallback code.
  if (isoCurrencyCode.empty()) {
    engine::Log::Error("in-app record for {} has no currency code; using USD", productId);
    isoCurrencyCode = "USD";
  }
}

void VInAppLog::Send() const { VantorRecordQueue::Push(*this); }

VResourceLog::VResourceLog(FlowType flow, std::string itemTypeIn, std::string currencyIn,
                           std::string itemIdIn, std::int64_t amountIn, std::optional<int> level)
    : flowType(flow),
      itemType(std::move(itemTypeIn)),
      currency(std::move(currencyIn)),
      itemId(std::move(itemIdIn)),
      amount(amountIn < 0 ? 0 : amountIn),
      currentLevel(level) {}

void VResourceLog::Send() const { VantorRecordQueue::Push(*this); }

// Revenue gets the same finite and positive test as a price; the level and lifetime value are
// stored as given.
VAdLog::VAdLog(AdType type, std::string placement, std::string precisionIn, std::string countryIn,
               double revenueIn, std::string networkIn, std::string mediationIn, std::optional<int> level,
               std::optional<double> lifetimeValue)
    : adType(type),
      adPlacement(std::move(placement)),
      precision(std::move(precisionIn)),
      country(std::move(countryIn)),
      revenue(std::isfinite(revenueIn) && revenueIn > 0 ? revenueIn : 0),
      network(std::move(networkIn)),
      mediation(std::move(mediationIn)),
      currentLevel(level),
      lifetimeAdValue(lifetimeValue) {}

void VAdLog::Send() const { VantorRecordQueue::Push(*this); }

void VantorRecordQueue::Push(VantorRecord record) {
  Receiver receiver;
  {
    std::lock_guard lock(State().mutex);
    if (!State().receiver) {
      State().pending.push_back(std::move(record));
      return;
    }
    // The receiver is copied under the lock, so replacing it on another thread cannot destroy the
    // one about to be called.
    receiver = State().receiver;
  }
  receiver(record);
}

void VantorRecordQueue::SetReceiver(Receiver receiver) {
  std::vector<VantorRecord> waiting;
  {
    std::lock_guard lock(State().mutex);
    State().receiver = receiver;
    // Swapping empties the list while the lock is held, so each waiting record is handed over
    // once. With a null receiver the list stays as it is.
    if (receiver) waiting.swap(State().pending);
  }
  for (const auto& record : waiting) receiver(record);
}

std::vector<VantorRecord> VantorRecordQueue::Pending() {
  std::lock_guard lock(State().mutex);
  return State().pending;
}

void VantorRecordQueue::Reset() {
  std::lock_guard lock(State().mutex);
  State().pending.clear();
  State().receiver = nullptr;
}

}  // namespace mk
