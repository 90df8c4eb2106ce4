#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::store {

// A product as the store describes it.
struct Product {
  std::string id;
  std::string title;
  std::string description;
  double price = 0;
  std::string isoCurrencyCode = "USD";
  // "$4.99"
  std::string LocalizedPriceString() const;
};

// A purchase the store approved. The receipt is the store's own text; the game
// grants only what `ValidateReceipt` accepts.
struct Transaction {
  std::string transactionId;
  std::string productId;
  std::string receipt;
};

// How the test store answers a purchase request. Ask shows the labelled test
// modal and waits for a button; the others answer by themselves after the delay.
enum class Policy { Ask, Approve, Cancel, Fail, Pending };
std::optional<Policy> ParsePolicy(std::string_view text);

class StoreEvents {
 public:
  virtual ~StoreEvents() = default;
  virtual void OnPurchaseCompleted(const Transaction& transaction) = 0;
  virtual void OnPurchaseFailed(const std::string& productId, const std::string& reason) = 0;
};

// Our local stand-in for a platform store: no money is charged and nothing
// leaves the machine. Approved purchases are kept in a pending file (written
// atomically) until the game confirms them, and are delivered again at the
// next start until then, as a real store does. Every event reaches the game
// from `Update`, on the main thread, never inside the call that caused it.
class TestStore {
 public:
  static constexpr std::string_view kPendingFileName = "store_pending.json";
  static constexpr std::string_view kStoreName = "MarigoldTestStore";

  TestStore(std::filesystem::path pendingFile, Policy policy, double delaySeconds);

  // Opens the store with its catalogue; every purchase still pending from an
  // earlier run (a deferred one included) is delivered again.
  void Initialize(std::vector<Product> catalogue, StoreEvents* events);
  bool IsInitialized() const { return initialized_; }
  const Product* GetProduct(std::string_view productId) const;
  const std::vector<Product>& Catalogue() const { return catalogue_; }

  void InitiatePurchase(const std::string& productId);
  // The game has granted and saved the purchase: the store forgets it. True
  // when the store no longer holds it (on disk too).
  bool ConfirmPendingPurchase(const std::string& transactionId);
  std::vector<Transaction> PendingTransactions() const;

  // The answer to the request the modal shows (Ask policy).
  void Answer(Policy answer);
  // The product whose request waits for an answer, empty when none.
  const std::string& AwaitingAnswer() const { return awaiting_; }
  // Called when a request starts waiting for an answer (the modal opens).
  std::function<void(const Product&)> onAskAnswer;

  // Delivers the events that are due.
  void Update(double unscaledDeltaSeconds);

  // True when the receipt is one this store issued for this transaction and
  // marked as validated.
  static bool ValidateReceipt(const Transaction& transaction);

 private:
  struct Record {
    Transaction transaction;
    bool deferred = false;
  };
  struct Due {
    double at = 0;
    std::string productId;
    Policy answer = Policy::Approve;
  };

  void Resolve(const std::string& productId, Policy answer);
  void LoadPending();
  bool WritePending() const;

  std::filesystem::path pendingFile_;
  Policy policy_;
  double delay_;
  double now_ = 0;
  bool initialized_ = false;
  StoreEvents* events_ = nullptr;
  std::vector<Product> catalogue_;
  std::vector<Record> pending_;
  // Entries of the pending file that could not be read, as their JSON text:
  // every rewrite keeps them.
  std::vector<std::string> unreadable_;
  std::vector<Due> due_;
  std::vector<Transaction> deliveries_;
  std::string awaiting_;
};

}  // namespace engine::store
