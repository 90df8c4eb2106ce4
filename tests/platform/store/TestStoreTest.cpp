/*
 * Exercises a store that writes purchases to a pending file and reports them through StoreEvents.
 * InitiatePurchase starts a purchase, Update(seconds) moves time on and delivers the outcome, and
 * ConfirmPendingPurchase takes a delivered transaction out of the file. Opening a second TestStore
 * on the same File() plays the part of a restart, since the file is all that the two share. The
 * later tests damage that file by hand, wholly or entry by entry, to check what is still delivered
 * and what is kept.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/AtomicFile.h"
#include "platform/store/TestStore.h"
#include "support/TempFolder.h"

namespace engine::store {
namespace {

// Keeps events in the order they arrive, so tests can tell a redelivered purchase from a new one
// by its index.
struct Recorder final : StoreEvents {
  std::vector<Transaction> completed;
  std::vector<std::pair<std::string, std::string>> failed;
  void OnPurchaseCompleted(const Transaction& t) override { completed.push_back(t); }
  void OnPurchaseFailed(const std::string& id, const std::string& reason) override {
    failed.emplace_back(id, reason);
  }
};

std::vector<Product> Catalogue() {
  return {{"gems", "Gems", "", 0.99, "USD"}, {"coins", "Coins", "", 4.99, "USD"}};
}

class TestStoreTest : public ::testing::Test {
 public:
  TempFolder dir_;
  std::filesystem::path File() const { return dir_ / "store_pending.json"; }
  // The store reports to events after this returns, so callers declare the Recorder before the
  // store and it is destroyed later.
  TestStore Open(Policy policy, Recorder& events, double delay = 0.5) {
    TestStore store(File(), policy, delay);
    store.Initialize(Catalogue(), &events);
    return store;
  }
};

TEST_F(TestStoreTest, AnApprovedPurchaseIsKeptUntilConfirmedAndDeliveredAgainAtTheNextStart) {
  Recorder events;
  TestStore store = Open(Policy::Approve, events);
  store.InitiatePurchase("gems");
  EXPECT_TRUE(events.completed.empty()) << "never inside the call";
  store.Update(0.4);
  EXPECT_TRUE(events.completed.empty()) << "not before the delay";
  // 0.4 + 0.2 = 0.6 seconds in total, past the default delay of 0.5.
  store.Update(0.2);
  ASSERT_EQ(events.completed.size(), 1u);
  const Transaction bought = events.completed[0];
  EXPECT_TRUE(TestStore::ValidateReceipt(bought));
  // The store wrote it down before telling the game.
  EXPECT_NE(ReadFile(File()).value_or("").find(bought.transactionId), std::string::npos);

  Recorder next;
  TestStore restarted = Open(Policy::Approve, next);
  // No time passes here although the delay is 0.5: a purchase already in the file is delivered
  // without waiting again.
  restarted.Update(0);
  ASSERT_EQ(next.completed.size(), 1u);
  EXPECT_EQ(next.completed[0].transactionId, bought.transactionId);
  restarted.ConfirmPendingPurchase(bought.transactionId);
  EXPECT_TRUE(restarted.PendingTransactions().empty());

  // A third start shows that the confirmation reached the file and not just the memory of the
  // second store.
  Recorder third;
  TestStore again = Open(Policy::Approve, third);
  again.Update(0);
  EXPECT_TRUE(third.completed.empty());
}

TEST_F(TestStoreTest, PoliciesAndTheDialogAnswer) {
  struct Case {
    Policy policy;
    std::size_t completed;
    const char* failure;
  } cases[] = {{Policy::Approve, 1, ""},
               {Policy::Cancel, 0, "UserCancelled"},
               {Policy::Fail, 0, "PaymentDeclined"},
               {Policy::Pending, 0, ""}};
  for (const auto& c : cases) {
    // The approved purchase of the first case is never confirmed; left in the file, it would be
    // delivered in the Cancel case and break its count of 0. The Pending case has to stay last,
    // because the restart below uses the file it leaves.
    std::filesystem::remove(File());
    Recorder events;
    TestStore store = Open(c.policy, events, 0);
    store.InitiatePurchase("coins");
    store.Update(0);
    EXPECT_EQ(events.completed.size(), c.completed);
    EXPECT_EQ(events.failed.empty() ? "" : events.failed[0].second, std::string(c.failure));
  }
  // A pending purchase completes at the next start.
  Recorder later;
  TestStore next = Open(Policy::Approve, later);
  next.Update(0);
  EXPECT_EQ(later.completed.size(), 1u);

  Recorder asked;
  std::string shown;
  // Built without Open so that onAskAnswer is set before Initialize. The coins purchase above was
  // not confirmed and is still in the file, so only failures are checked from here on.
  TestStore store(File(), Policy::Ask, 0);
  store.onAskAnswer = [&](const Product& p) { shown = p.id; };
  store.Initialize(Catalogue(), &asked);
  store.InitiatePurchase("gems");
  store.InitiatePurchase("coins");
  EXPECT_EQ(shown, "gems");
  // The refusal of "coins" arrives inside the call, before any Update, and the question about
  // "gems" stays open.
  ASSERT_EQ(asked.failed.size(), 1u) << "a second request while one waits is refused";
  store.Answer(Policy::Cancel);
  store.Update(0);
  EXPECT_EQ(asked.failed.back().second, "UserCancelled");
  store.InitiatePurchase("unknown");
  // Approving cannot turn a product missing from the catalogue into a purchase.
  store.Answer(Policy::Approve);
  store.Update(0);
  EXPECT_EQ(asked.failed.back(), std::make_pair(std::string("unknown"), std::string("ProductUnavailable")));
}

TEST_F(TestStoreTest, ReceiptsThatDoNotMatchTheirTransactionAreRejected) {
  Recorder events;
  TestStore store = Open(Policy::Approve, events, 0);
  store.InitiatePurchase("gems");
  store.Update(0);
  ASSERT_EQ(events.completed.size(), 1u);
  Transaction t = events.completed[0];
  EXPECT_TRUE(TestStore::ValidateReceipt(t));
  Transaction other = t;
  // The receipt still names "gems", so it no longer agrees with the transaction that carries it.
  other.productId = "coins";
  EXPECT_FALSE(TestStore::ValidateReceipt(other));
  other = t;
  // Both ids are right here; the receipt itself says it was not validated.
  other.receipt = R"({"Store":"MarigoldTestStore","TransactionID":")" + t.transactionId +
                  R"(","ProductID":"gems","Validated":false})";
  EXPECT_FALSE(TestStore::ValidateReceipt(other));
  other.receipt = "not json";
  EXPECT_FALSE(TestStore::ValidateReceipt(other));
}

TEST_F(TestStoreTest, ADamagedPendingFileDeliversNothingAndDoesNotStopTheStore) {
  // The closing "]}" is missing, so the text does not parse as JSON at all.
  ASSERT_TRUE(WriteFileAtomically(File(), "{\"transactions\": [{\"transactionId\": 5}"));
  Recorder events;
  TestStore store = Open(Policy::Approve, events, 0);
  store.Update(0);
  EXPECT_TRUE(events.completed.empty());
  store.InitiatePurchase("gems");
  store.Update(0);
  EXPECT_EQ(events.completed.size(), 1u);
}

// One entry that cannot be read costs no other its delivery, and every
// rewrite of the file keeps it as it was.
TEST_F(TestStoreTest, EachPendingEntryIsReadOnItsOwnAndAnUnreadableOneIsKept) {
  Recorder first;
  TestStore store = Open(Policy::Approve, first, 0);
  store.InitiatePurchase("gems");
  store.Update(0);
  ASSERT_EQ(first.completed.size(), 1u);
  const Transaction bought = first.completed[0];
  // The receipt is itself JSON text; dump() quotes and escapes it so that it can stand as a string
  // value in the file built below.
  const std::string receipt = nlohmann::json(bought.receipt).dump();
  // Each of these is valid JSON with the wrong shape: a number as id, a list as product, a string
  // as flag, and no object at all.
  const std::vector<std::string> unreadable = {
      R"({"transactionId":42,"productId":"gems"})", R"({"transactionId":"T-9","productId":["gems"]})",
      R"({"transactionId":"T-8","productId":"gems","deferred":"yes"})", R"("an entry")"};
  std::string entries;
  for (const auto& e : unreadable) entries += e + ",";
  // The good entry comes last, so the store has to get past all four unreadable ones to reach it.
  ASSERT_TRUE(WriteFileAtomically(File(), R"({"transactions":[)" + entries + R"({"transactionId":")" +
                                              bought.transactionId + R"(","productId":"gems","receipt":)" +
                                              receipt + "}]}"));

  Recorder events;
  TestStore restarted = Open(Policy::Approve, events, 0);
  restarted.Update(0);
  ASSERT_EQ(events.completed.size(), 1u);
  EXPECT_EQ(events.completed[0].transactionId, bought.transactionId);
  EXPECT_TRUE(TestStore::ValidateReceipt(events.completed[0]));

  // The next purchase and the confirmation rewrite the file: the unreadable entries stay.
  restarted.InitiatePurchase("coins");
  restarted.Update(0);
  // The first is the redelivered "gems", the second the new "coins".
  ASSERT_EQ(events.completed.size(), 2u);
  ASSERT_TRUE(restarted.ConfirmPendingPurchase(bought.transactionId));
  const auto kept = nlohmann::json::parse(ReadFile(File()).value())["transactions"];
  // Four unreadable entries and the unconfirmed "coins"; "gems" left with its confirmation.
  ASSERT_EQ(kept.size(), unreadable.size() + 1);
  // The rewrite puts the readable transaction first and the unreadable entries after it in their
  // old order, hence i + 1.
  for (std::size_t i = 0; i < unreadable.size(); ++i)
    EXPECT_EQ(kept[i + 1], nlohmann::json::parse(unreadable[i]));
  EXPECT_EQ(kept[0]["transactionId"], events.completed[1].transactionId);
}

TEST_F(TestStoreTest, APendingFileThatCannotBeReadAtAllIsKeptAsideBeforeTheNextWrite) {
  // The entry looks complete, but without the final "]}" the document cannot be parsed, so nothing
  // is delivered from it.
  const std::string damaged = R"({"transactions": [{"transactionId": "T-1", "productId": "gems"})";
  ASSERT_TRUE(WriteFileAtomically(File(), damaged));
  Recorder events;
  TestStore store = Open(Policy::Approve, events, 0);
  store.InitiatePurchase("gems");
  store.Update(0);
  EXPECT_EQ(events.completed.size(), 1u);
  auto aside = File();
  // Appends to the file name without a separator, giving store_pending.json.unreadable-1 in the
  // same folder.
  aside += ".unreadable-1";
  EXPECT_EQ(ReadFile(aside), damaged);
}

}  // namespace
}  // namespace engine::store
