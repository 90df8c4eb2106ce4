/*
 * Turns purchase requests into answers that fall due on the store's own clock, and keeps approved
 * purchases on disk until the game confirms them. A request either waits for a button or is queued
 * with a fixed answer; Update advances the clock and passes what is due to Resolve, which writes
 * an approval to the pending file before reporting it. Initialize must run first, since it sets
 * the catalogue and the listener and reloads what an earlier run left. A failed write while
 * recording or confirming a purchase undoes the change in memory, so list and file stay in step.
 */
#include "platform/store/TestStore.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/AtomicFile.h"
#include "platform/Crypto.h"
#include "platform/JsonLimits.h"
#include "platform/Log.h"

namespace engine::store {

// A price of 4.99 gives "$4.99" in USD and "4.99 EUR" in EUR.
std::string Product::LocalizedPriceString() const {
  return isoCurrencyCode == "USD" ? fmt::format("${:.2f}", price)
                                  : fmt::format("{:.2f} {}", price, isoCurrencyCode);
}

// Matching is exact and case-sensitive: "Ask" gives nullopt.
std::optional<Policy> ParsePolicy(std::string_view text) {
  if (text == "ask") return Policy::Ask;
  if (text == "approve") return Policy::Approve;
  if (text == "cancel") return Policy::Cancel;
  if (text == "fail") return Policy::Fail;
  if (text == "pending") return Policy::Pending;
  return std::nullopt;
}

namespace {

// Written by replace-and-rename: on the list of files the start clears.
const ReplacedFile kListed{TestStore::kPendingFileName};

// Eight random bytes become 16 hex digits after the prefix. Ids must not repeat, because
// confirming one erases every record that carries it.
std::string NewTransactionId() { return "TEST-" + Crypto::ToHex(Crypto::RandomBytes(8)); }

// ValidateReceipt reads these keys back, Payload excepted. Renaming one here alone would make it
// refuse new receipts; renaming it in both places would make it refuse those already in the
// pending file.
std::string MakeReceipt(const std::string& transactionId, const std::string& productId) {
  return nlohmann::json{{"Store", TestStore::kStoreName},
                        {"TransactionID", transactionId},
                        {"ProductID", productId},
                        {"Payload", "test-receipt-no-charge"},
                        {"Validated", true}}
      .dump();
}

}  // namespace

TestStore::TestStore(std::filesystem::path pendingFile, Policy policy, double delaySeconds)
    : pendingFile_(std::move(pendingFile)), policy_(policy), delay_(delaySeconds < 0 ? 0 : delaySeconds) {}

// The listener is kept as a plain pointer and not owned, so it must outlive its use by Update.
// Reloaded purchases are only queued here; the next Update reports them.
void TestStore::Initialize(std::vector<Product> catalogue, StoreEvents* events) {
  catalogue_ = std::move(catalogue);
  events_ = events;
  initialized_ = true;
  LoadPending();
  // A deferred purchase was approved while the game was closed.
  bool changed = false;
  for (auto& record : pending_) {
    if (record.deferred) {
      record.deferred = false;
      changed = true;
    }
    deliveries_.push_back(record.transaction);
  }
  // If this write fails, the file still holds the deferred entries, and the next start approves
  // them again.
  if (changed) WritePending();
}

// The pointer leads into the catalogue and is valid until Initialize replaces it. With duplicate
// ids the first product wins.
const Product* TestStore::GetProduct(std::string_view productId) const {
  for (const auto& product : catalogue_) {
    if (product.id == productId) return &product;
  }
  return nullptr;
}

void TestStore::InitiatePurchase(const std::string& productId) {
  if (!initialized_) {
    due_.push_back({now_, productId, Policy::Fail});
    return;
  }
  if (!awaiting_.empty()) {
    Log::Warning("test store: a purchase of {} is still waiting for an answer; {} refused", awaiting_,
                 productId);
    if (events_) events_->OnPurchaseFailed(productId, "ExistingPurchasePending");
    return;
  }
  if (policy_ == Policy::Ask) {
    // Set before the callback runs, so a callback that calls Answer at once finds the request.
    awaiting_ = productId;
    if (const auto* product = GetProduct(productId); product && onAskAnswer) {
      onAskAnswer(*product);
    } else if (onAskAnswer) {
      // An id outside the catalogue is still shown, with the id as its title and a price of 0.
      // Whatever the answer, Resolve then reports ProductUnavailable.
      onAskAnswer(Product{productId, productId, "", 0, "USD"});
    }
    return;
  }
  due_.push_back({now_ + delay_, productId, policy_});
}

void TestStore::Answer(Policy answer) {
  if (awaiting_.empty()) return;
  // Emptying the slot first makes a second Answer do nothing and lets the next purchase begin.
  const std::string productId = std::exchange(awaiting_, std::string());
  // The delay is skipped because the player has already answered; the next Update resolves it.
  due_.push_back({now_, productId, answer});
}

void TestStore::Resolve(const std::string& productId, Policy answer) {
  // Without a listener nobody could be told, so nothing is recorded either.
  if (!events_) return;
  if (!GetProduct(productId)) {
    events_->OnPurchaseFailed(productId, "ProductUnavailable");
    return;
  }
  switch (answer) {
    case Policy::Cancel:
      events_->OnPurchaseFailed(productId, "UserCancelled");
      return;
    case Policy::Fail:
    // Ask is no final answer, so it counts as declined if it gets this far.
    case Policy::Ask:
      events_->OnPurchaseFailed(productId, "PaymentDeclined");
      return;
    case Policy::Approve:
    case Policy::Pending: {
      Record record;
      record.transaction.transactionId = NewTransactionId();
      record.transaction.productId = productId;
      record.transaction.receipt = MakeReceipt(record.transaction.transactionId, productId);
      record.deferred = answer == Policy::Pending;
      pending_.push_back(record);
      // The store keeps the purchase before it tells anyone, so a stop right
      // after the approval still delivers it at the next start.
      if (!WritePending()) {
        // The new record is still the last one, so this removes exactly what was just added.
        pending_.pop_back();
        events_->OnPurchaseFailed(productId, "StoreUnavailable");
        return;
      }
      if (record.deferred) {
        Log::Info("test store: purchase of {} is pending; it completes at the next start", productId);
        return;
      }
      // Passes the local record, not the element in the list: the listener may confirm the
      // purchase inside this call, which erases that element.
      events_->OnPurchaseCompleted(record.transaction);
      return;
    }
  }
}

// An unknown or already confirmed id returns true, so repeating a confirmation does no harm. False
// means the write failed; the record is back in the list and the caller can try again.
bool TestStore::ConfirmPendingPurchase(const std::string& transactionId) {
  const auto kept = pending_;
  std::erase_if(pending_, [&](const Record& r) { return r.transaction.transactionId == transactionId; });
  if (pending_.size() == kept.size()) return true;
  if (WritePending()) return true;
  pending_ = kept;
  return false;
}

std::vector<Transaction> TestStore::PendingTransactions() const {
  std::vector<Transaction> out;
  for (const auto& record : pending_) out.push_back(record.transaction);
  return out;
}

void TestStore::Update(double unscaledDeltaSeconds) {
  // Time passes only through these calls. With a delay of 2, a request made at 5 is due at 7: it
  // stays queued at 6 and is resolved once the clock reaches 7.
  now_ += unscaledDeltaSeconds;
  // Events may start new purchases; work on what is due now.
  auto deliveries = std::exchange(deliveries_, {});
  for (const auto& transaction : deliveries) {
    if (events_) events_->OnPurchaseCompleted(transaction);
  }
  std::vector<Due> ready;
  // Due entries leave the queue before any is resolved, since a listener may start a purchase and
  // grow the queue. They are resolved in the order they were queued, and a purchase started while
  // resolving waits for the next Update even with no delay.
  std::erase_if(due_, [&](const Due& d) {
    if (d.at > now_) return false;
    ready.push_back(d);
    return true;
  });
  for (const auto& d : ready) Resolve(d.productId, d.answer);
}

// Both ids must match, so a receipt copied from another transaction is refused. Text that is not
// JSON parses to a discarded value instead of throwing, and fails the object check.
bool TestStore::ValidateReceipt(const Transaction& transaction) {
  const auto receipt = nlohmann::json::parse(transaction.receipt, nullptr, false);
  if (!receipt.is_object()) return false;
  return receipt.value("Store", "") == kStoreName &&
         receipt.value("TransactionID", "") == transaction.transactionId &&
         receipt.value("ProductID", "") == transaction.productId && receipt.value("Validated", false) == true;
}

namespace {

// Invalid UTF-8 is replaced, because the default dump would throw on it.
std::string Text(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A pending entry the store can deliver; nullopt when a field it needs is
// missing or of another type.
std::optional<std::pair<Transaction, bool>> ReadEntry(const nlohmann::json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const auto text = [&](const char* key) -> std::optional<std::string> {
    const auto it = entry.find(key);
    // A missing key reads as empty text. The check below rejects that for the two ids but lets an
    // entry without a receipt through; a value of another type rejects the entry.
    if (it == entry.end()) return std::string();
    if (!it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  const auto transactionId = text("transactionId"), productId = text("productId"), receipt = text("receipt");
  if (!transactionId || !productId || !receipt || transactionId->empty() || productId->empty())
    return std::nullopt;
  bool deferred = false;
  if (const auto it = entry.find("deferred"); it != entry.end()) {
    if (!it->is_boolean()) return std::nullopt;
    deferred = it->get<bool>();
  }
  return std::pair{Transaction{*transactionId, *productId, *receipt}, deferred};
}

// Keeps a pending file that cannot be read at all beside it, under the first
// free name "<file>.unreadable-N", so the next purchase's write does not
// replace the purchases it may hold.
void KeepAside(const std::filesystem::path& file) {
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path aside = file;
    aside += ".unreadable-" + std::to_string(n);
    std::error_code ec;
    // Names already taken are skipped, so files kept earlier are not overwritten.
    if (std::filesystem::exists(aside, ec)) continue;
    std::filesystem::rename(file, aside, ec);
    if (ec) break;
    Log::Error("test store: {} cannot be read; it is kept as {} and no pending purchase is delivered",
               file.string(), aside.string());
    return;
  }
  Log::Error("test store: {} cannot be read and cannot be kept aside; no pending purchase is delivered",
             file.string());
}

}  // namespace

void TestStore::LoadPending() {
  pending_.clear();
  unreadable_.clear();
  const auto text = ReadFile(pendingFile_);
  // With no text to read, the store starts with nothing pending and leaves the path alone.
  if (!text) return;
  const auto json = ParseUntrustedJson(*text);
  if (!json.is_object() || !json.contains("transactions") || !json["transactions"].is_array()) {
    KeepAside(pendingFile_);
    return;
  }
  // Each entry on its own: one that cannot be read is logged and written
  // back as it was, and never costs the others their delivery.
  std::size_t index = 0;
  for (const auto& entry : json["transactions"]) {
    if (auto read = ReadEntry(entry)) {
      pending_.push_back({std::move(read->first), read->second});
    } else {
      Log::Error("test store: pending purchase {} in {} cannot be read; it is kept as it is: {}", index,
                 pendingFile_.string(), Text(entry).substr(0, 200));
      unreadable_.push_back(Text(entry));
    }
    ++index;
  }
}

// Rewrites the whole file from memory, with readable records first and unreadable entries after
// them, so entries can change places.
bool TestStore::WritePending() const {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& record : pending_) {
    list.push_back({{"transactionId", record.transaction.transactionId},
                    {"productId", record.transaction.productId},
                    {"receipt", record.transaction.receipt},
                    {"deferred", record.deferred}});
  }
  // Parsed back so that the entry is written as the JSON value it was, not as a quoted string.
  for (const auto& entry : unreadable_) list.push_back(nlohmann::json::parse(entry));
  return WriteFileAtomically(pendingFile_, nlohmann::json{{"transactions", list}}.dump(1));
}

}  // namespace engine::store
