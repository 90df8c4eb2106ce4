/*
 * Runs pack purchases through PurchaseGrant::Grant and compares coins, gems, the item queue and
 * the spending total before and after. Two records decide what a delivery does: the transactions
 * kept in the save, and the marks kept in the preferences, which IsSettled answers from. The save
 * is written first and the marks after it, so a purchase may be found in the save without its
 * marks. Such a delivery returns AlreadyGranted, pays no save goods again and completes what
 * belongs to the preferences.
 */
#include "core/registry/ResourceHelper.h"
#include "core/services/LiveEventService.h"
#include "core/services/Service.h"
#include "core/store/StoreFixture.h"
#include "monetization/store/PurchaseGrant.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "support/LogCapture.h"

namespace mk {
namespace {

class PurchaseGrantTest : public testing::StoreFixture {
 public:
  // Loading in the initializer puts a save in place before a test body runs. Tests that call
  // Loaded() again go on with the reference it returns.
  DataController& data_ = Loaded();

  static Pack PackOf(std::vector<KeyValue> items, float price = 4.99f) {
    Pack pack;
    pack.PackID = "com.marigold.kitchen.testpack";
    pack.Price = price;
    pack.Items = std::move(items);
    return pack;
  }
  // This price stays 4.99 whatever the pack costs. The test with a pack price of 1 expects a total
  // of 4 for four purchases, so the spending total follows Pack::Price and not this value.
  static PurchasedProduct Bought(const std::string& transactionId) {
    return {"com.marigold.kitchen.testpack", transactionId, "", "USD", 4.99};
  }
  int EarnReports() const { return analytics_->Count("earn_virtual_currency"); }
  float Spent() const {
    return engine::PreferenceStore::Current().GetFloat(PurchaseGrant::kTotalSpentKey, 0.f);
  }
};

TEST_F(PurchaseGrantTest, EntriesGrantByTheStoreRules) {
  // The worth of the coin item is looked up, so the expected coins follow the game's data when
  // that changes.
  const int coinItem = ResourceHelper::ValueAt(ResourceHelper::Instance()->GoldItem, 3);
  struct Case {
    const char* name;
    std::vector<KeyValue> items;
    int coins, gems;
    std::size_t queued;
    // Earning is reported per payment, not per pack: in the first case the Coin entry gives one
    // report and the two coin items one each, which makes 3. Queued items give none.
    int earnReports;
  } cases[] = {
      {"coins and a coin item twice", {{"Coin", "250"}, {"204_4_3", "2"}}, 250 + 2 * coinItem, 0, 0, 3},
      {"a plain item three times goes to the queue", {{"2_1_3", "3"}}, 0, 0, 3, 0},
      {"the energy perk grants nothing but is reported", {{"UprgadeEnergy", "1"}}, 0, 0, 0, 1},
      {"gems", {{"Gem", "50"}}, 0, 50, 0, 1},
  };
  // Gives the cases the ids T1 to T4. With a repeated id the later cases would come back as
  // AlreadyGranted.
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one save and add up in it, so the checks compare differences and not totals.
    const int coins = data_.Gold(), gems = data_.Gem(), reports = EarnReports();
    const auto queued = data_.gameData->ListItemInQueue.size();
    EXPECT_EQ(
        PurchaseGrant::Grant(Bought("T" + std::to_string(++n)), PackOf(c.items), PurchaseGrant::Form::Full),
        PurchaseGrant::Outcome::Granted);
    EXPECT_EQ(data_.Gold() - coins, c.coins);
    EXPECT_EQ(data_.Gem() - gems, c.gems);
    EXPECT_EQ(data_.gameData->ListItemInQueue.size() - queued, c.queued);
    EXPECT_EQ(EarnReports() - reports, c.earnReports);
  }
  // Four grants raise the purchase count to 4, while the preference under the pack's own id stays
  // at 1: it tells that the pack was bought, not how often.
  EXPECT_EQ(data_.AmountIAP(), 4);
  EXPECT_EQ(engine::PreferenceStore::Current().GetInt("com.marigold.kitchen.testpack"), 1);
  EXPECT_NEAR(Spent(), 4 * 4.99f, 1e-3);
}

TEST_F(PurchaseGrantTest, AnUnknownEntryRefusesTheWholePack) {
  const int coins = data_.Gold();
  // The good Coin entry stands before the unknown one, so unchanged coins show that nothing is
  // paid until the whole list has been read.
  const auto outcome = PurchaseGrant::Grant(Bought("T1"), PackOf({{"Coin", "100"}, {"999_9_9", "1"}}),
                                            PurchaseGrant::Form::Full);
  EXPECT_EQ(outcome, PurchaseGrant::Outcome::Refused);
  EXPECT_EQ(data_.Gold(), coins);
  EXPECT_EQ(Spent(), 0.f);
  EXPECT_FALSE(PurchaseGrant::IsSettled("T1"));
  // An amount that is not a number refuses the pack as an unknown item does, and so does an empty
  // transaction id, which could not tell one purchase from another.
  EXPECT_EQ(PurchaseGrant::Grant(Bought("T2"), PackOf({{"Coin", "ten"}}), PurchaseGrant::Form::Full),
            PurchaseGrant::Outcome::Refused);
  EXPECT_EQ(PurchaseGrant::Grant(Bought(""), PackOf({{"Coin", "10"}}), PurchaseGrant::Form::Full),
            PurchaseGrant::Outcome::Refused);
}

TEST_F(PurchaseGrantTest, ADeliveredAgainTransactionIsNeverGrantedTwice) {
  const Pack pack = PackOf({{"Gem", "50"}});
  const int gems = data_.Gem();
  EXPECT_EQ(PurchaseGrant::Grant(Bought("T1"), pack, PurchaseGrant::Form::Full),
            PurchaseGrant::Outcome::Granted);
  EXPECT_TRUE(PurchaseGrant::IsSettled("T1"));
  // The repeat comes in the other form, so the check for an earlier grant must not depend on how
  // the purchase was delivered.
  EXPECT_EQ(PurchaseGrant::Grant(Bought("T1"), pack, PurchaseGrant::Form::Reduced),
            PurchaseGrant::Outcome::AlreadyGranted);
  EXPECT_EQ(data_.Gem(), gems + 50);
  EXPECT_NEAR(Spent(), 4.99f, 1e-4);

  // The save holds the grant but a stop came before the marks: a new run
  // writes the marks once and grants nothing.
  auto& reloaded = Loaded();
  EXPECT_EQ(reloaded.Gem(), gems + 50);
  engine::PreferenceStore::Current().DeleteKey(PurchaseGrant::kMarkedKey);
  // With the total deleted as well, the 4.99 expected below can only come from the repeated
  // delivery, which counts the price together with the missing mark.
  engine::PreferenceStore::Current().DeleteKey(PurchaseGrant::kTotalSpentKey);
  EXPECT_FALSE(PurchaseGrant::IsSettled("T1"));
  EXPECT_EQ(PurchaseGrant::Grant(Bought("T1"), pack, PurchaseGrant::Form::Full),
            PurchaseGrant::Outcome::AlreadyGranted);
  EXPECT_EQ(reloaded.Gem(), gems + 50);
  EXPECT_NEAR(Spent(), 4.99f, 1e-4);
  EXPECT_TRUE(PurchaseGrant::IsSettled("T1"));
}

// Transaction ids are the store's own text: a comma, quotes or brackets in
// one settle it like any other, and the marks written in the older
// comma-joined form still count.
TEST_F(PurchaseGrantTest, ATransactionIdOfAnyTextIsSettledOnceAndOldMarksStillCount) {
  auto& prefs = engine::PreferenceStore::Current();
  prefs.SetString(PurchaseGrant::kMarkedKey, "OLD-1,OLD-2");
  data_.gameData->StoreTransactions = {"OLD-1", "OLD-2"};
  const Pack pack = PackOf({{"Gem", "50"}}, 1.f);
  const int gems = data_.Gem();
  // These texts would break a list that is joined without escaping: "a,b" would read as two ids,
  // "," as two empty ones, and the second looks like a JSON array itself.
  const std::vector<std::string> ids = {"a,b", "[\"x\"]", ",", "q\"uote"};
  for (const auto& id : ids) {
    SCOPED_TRACE(id);
    EXPECT_EQ(PurchaseGrant::Grant(Bought(id), pack, PurchaseGrant::Form::Full),
              PurchaseGrant::Outcome::Granted);
    EXPECT_TRUE(PurchaseGrant::IsSettled(id));
  }
  // A second pass after the four grants shows that adding later marks did not damage the earlier
  // ones.
  for (const auto& id : ids)
    EXPECT_EQ(PurchaseGrant::Grant(Bought(id), pack, PurchaseGrant::Form::Reduced),
              PurchaseGrant::Outcome::AlreadyGranted);
  EXPECT_TRUE(PurchaseGrant::IsSettled("OLD-1"));
  EXPECT_TRUE(PurchaseGrant::IsSettled("OLD-2"));
  EXPECT_EQ(data_.Gem(), gems + 50 * static_cast<int>(ids.size()));
  EXPECT_NEAR(Spent(), static_cast<float>(ids.size()), 1e-4);

  // A run that starts from the stored marks finds them all.
  auto& reloaded = Loaded();
  for (const auto& id : ids) {
    EXPECT_TRUE(PurchaseGrant::IsSettled(id)) << id;
    EXPECT_EQ(PurchaseGrant::Grant(Bought(id), pack, PurchaseGrant::Form::Full),
              PurchaseGrant::Outcome::AlreadyGranted);
  }
  EXPECT_EQ(reloaded.Gem(), gems + 50 * static_cast<int>(ids.size()));
  EXPECT_NEAR(Spent(), static_cast<float>(ids.size()), 1e-4);
}

TEST_F(PurchaseGrantTest, AnIdWithACommaIsFoundInMarksOfTheOlderForm) {
  // Split at its commas this text gives T-0, GPA.12, 34 and T-9, none of which is the id. It is
  // found only as a whole stretch between commas.
  engine::PreferenceStore::Current().SetString(PurchaseGrant::kMarkedKey, "T-0,GPA.12,34,T-9");
  data_.gameData->StoreTransactions = {"GPA.12,34"};
  EXPECT_TRUE(PurchaseGrant::IsSettled("GPA.12,34"));
  EXPECT_EQ(PurchaseGrant::Grant(Bought("GPA.12,34"), PackOf({{"Gem", "50"}}), PurchaseGrant::Form::Reduced),
            PurchaseGrant::Outcome::AlreadyGranted);
  EXPECT_EQ(Spent(), 0.f) << "its price was counted when it was marked";
  // "12,3" does occur in the stored text, but it begins inside GPA.12 and ends inside 34, so a
  // plain substring search would wrongly accept it.
  EXPECT_FALSE(PurchaseGrant::IsSettled("12,3"));
}

// Goods the live events keep in the preferences (endless keys, merge
// tickets) go with the marks: a stop after the save and before the marks'
// commit neither loses them nor pays them twice when the purchase comes back.
TEST_F(PurchaseGrantTest, GoodsKeptInThePreferencesComeOnceWithTheMarks) {
  const Pack pack = PackOf({{"Gem", "50"}, {"KeyEndless", "5"}, {"MiniTicket", "3"}});
  auto& events = Service<LiveEventService>::Get();
  const int gems = data_.Gem(), keys = events.KeySpecial(), tickets = events.MergeTicket();
  // Puts the state before the purchase on disk, which is what OpenPrefs brings back further down.
  ASSERT_TRUE(prefs_->Save());
  {
    LogCapture quiet;  // the store that cannot commit logs why
    // The folder does not exist, so this store works in memory and its commit fails. The grant
    // still succeeds because the save is kept elsewhere.
    engine::PreferenceStore lost(dir_ / "no-such-folder" / engine::PreferenceStore::kFileName);
    engine::PreferenceStore::SetCurrent(&lost);
    EXPECT_EQ(PurchaseGrant::Grant(Bought("T1"), pack, PurchaseGrant::Form::Full),
              PurchaseGrant::Outcome::Granted);
    EXPECT_EQ(events.KeySpecial(), keys + 5);
    app_.reset();
    // Reopening happens inside the block, while the lost store is still alive, so the current
    // store is replaced before that object is destroyed.
    OpenPrefs();
  }
  auto& reloaded = Loaded();
  EXPECT_EQ(reloaded.Gem(), gems + 50);
  EXPECT_EQ(events.KeySpecial(), keys) << "the keys went with the lost commit";
  // The first delivery pays the 5 keys and 3 tickets with the marks and leaves the gems alone, as
  // the save has them. The second finds the marks and changes nothing.
  for (int delivery = 0; delivery < 2; ++delivery) {
    EXPECT_EQ(PurchaseGrant::Grant(Bought("T1"), pack, PurchaseGrant::Form::Reduced),
              PurchaseGrant::Outcome::AlreadyGranted);
    EXPECT_EQ(reloaded.Gem(), gems + 50) << delivery;
    EXPECT_EQ(events.KeySpecial(), keys + 5) << delivery;
    EXPECT_EQ(events.MergeTicket(), tickets + 3) << delivery;
  }
}

TEST_F(PurchaseGrantTest, TheReducedGrantReadsItemsFromTheirIdsAndQueuesUnlimitedEnergy) {
  const int coinItem = ResourceHelper::ValueAt(ResourceHelper::Instance()->GoldItem, 3);
  const int coins = data_.Gold();
  const auto queued = data_.gameData->ListItemInQueue.size();
  const int amountIap = data_.AmountIAP();
  // The coin item is paid out as coins at once, while the two copies of 210_4_1 enter the queue as
  // two entries.
  EXPECT_EQ(PurchaseGrant::Grant(Bought("T1"), PackOf({{"204_4_3", "1"}, {"210_4_1", "2"}}),
                                 PurchaseGrant::Form::Reduced),
            PurchaseGrant::Outcome::Granted);
  EXPECT_EQ(data_.Gold(), coins + coinItem);
  EXPECT_EQ(data_.gameData->ListItemInQueue.size(), queued + 2);
  EXPECT_EQ(data_.AmountIAP(), amountIap) << "only a button's purchase counts";
}

}  // namespace
}  // namespace mk
