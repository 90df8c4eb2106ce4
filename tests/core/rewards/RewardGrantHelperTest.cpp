/*
 * Checks how a list of reward entries turns into currency, energy or queued items, and how the
 * options steer that. Each entry is either a named key such as "Coin" or an item id; an item id
 * may be converted to its value, dropped or put in the item queue. The tests grant through the one
 * helper and compare the player data before and after, or look at the side effects: the save file,
 * change messages, analytics events and queue redraws.
 */
#include "core/messaging/MessageManager.h"
#include "core/registry/ResourceHelper.h"
#include "core/rewards/RewardGrantHelper.h"
#include "core/store/StoreFixture.h"
#include "events/endless/EndlessEventServices.h"
#include "events/merge/MergeEventServices.h"
#include "support/TestServices.h"

namespace mk {
namespace {

using Options = RewardGrantOptions;

class RewardGrantHelperTest : public testing::StoreFixture {
 public:
  DataController& data_ = Loaded();
  ResourceHelper& registry_ = *ResourceHelper::Instance();

  // The four things a grant can change here, used both for absolute amounts and for differences.
  // The defaulted comparison lets a case state its whole result, including the parts that must
  // stay at zero.
  struct Wallet {
    int coins, gems, energy;
    std::size_t queued;
    bool operator==(const Wallet&) const = default;
  };
  Wallet Now_() {
    return {data_.Gold(), data_.Gem(), data_.Energy(), data_.gameData->ListItemInQueue.size()};
  }
  // Returns only the difference, so the cases of a table can run one after the other on the same
  // player data without a reset.
  Wallet Gain(const std::vector<RewardEntry>& entries, const Options& options) {
    const Wallet before = Now_();
    RewardGrantHelper::GrantRewards(entries, options);
    const Wallet after = Now_();
    return {after.coins - before.coins, after.gems - before.gems, after.energy - before.energy,
            after.queued - before.queued};
  }
};

// Starts from the default options, so a case names only what it changes.
Options With(std::function<void(Options&)> set) {
  Options o;
  set(o);
  return o;
}

// Gains are listed as coins, gems, energy, queued items. The last part of an item id picks the
// value by level: 206_4_3 gives 7 gems, the third entry of the gem table, and two of 204_4_3 give
// 8 coins each, so 16. The multiplier applies to named amounts only: times 3, the gem becomes 3
// while the coin item still gives 1. An item that is not converted is queued once per piece, and
// an unknown key gives nothing.
TEST_F(RewardGrantHelperTest, EntriesGrantByKeyOptionAndValueItemMode) {
  struct Case {
    const char* name;
    std::vector<RewardEntry> entries;
    Options options;
    Wallet gain;
  } cases[] = {
      {"coins times multiplier",
       {{"Coin", 100}},
       With([](Options& o) { o.AmountMultiplier = 2; }),
       {200, 0, 0, 0}},
      {"gems and energy", {{"Gem", 5}, {"Energy", 7}}, Options{}, {0, 5, 7, 0}},
      {"coin item converted twice", {{"204_4_3", 2}}, Options{}, {16, 0, 0, 0}},
      {"coin item dropped",
       {{"204_4_3", 2}},
       With([](Options& o) { o.ValueItems = Options::Values::Drop; }),
       {0, 0, 0, 0}},
      {"coin item queued under energy-only",
       {{"204_4_3", 2}},
       With([](Options& o) { o.ValueItems = Options::Values::EnergyOnly; }),
       {0, 0, 0, 2}},
      {"energy item under energy-only",
       {{"202_4_2", 1}},
       With([](Options& o) { o.ValueItems = Options::Values::EnergyOnly; }),
       {0, 0, 6, 0}},
      {"gem item", {{"206_4_3", 1}}, Options{}, {0, 7, 0, 0}},
      {"unlimited energy item queued under convert", {{"210_4_1", 1}}, Options{}, {0, 0, 0, 1}},
      {"plain item queued", {{"2_1_3", 3}}, Options{}, {0, 0, 0, 3}},
      {"no named keys: a Coin entry is an unknown item",
       {{"Coin", 10}},
       With([](Options& o) { o.NamedKeys = {}; }),
       {0, 0, 0, 0}},
      {"multiplier leaves items alone",
       {{"204_4_1", 1}, {"Gem", 1}},
       With([](Options& o) { o.AmountMultiplier = 3; }),
       {1, 3, 0, 0}},
      {"pass perks ignored",
       {{"UprgadeEnergy", 1}, {"NewCustomer", 1}, {"Gem", 1}},
       With([](Options& o) { o.IgnoredKeys = Options::PassPerks(); }),
       {0, 1, 0, 0}},
      {"item kind from the id text",
       {{"204_9_2", 1}},
       With([](Options& o) { o.KindFrom = Options::Kind::IdText; }),
       {3, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Gain(c.entries, c.options), c.gain) << c.name;
  }
}

TEST_F(RewardGrantHelperTest, CoinsTimesLevelForTheDailyMission) {
  data_.gameData->Level = 7;
  // 50 coins at level 7 make 350.
  EXPECT_EQ(Gain({{"Coin", 50}}, With([](Options& o) { o.CoinTimesLevel = true; })).coins, 350);
}

// Saving is turned off, yet the file removed beforehand exists again afterwards: adding unlimited
// energy saves by itself, whatever the save option says.
TEST_F(RewardGrantHelperTest, UnlimitedEnergyItemsAddMinutesAndSaveAtOnce) {
  std::filesystem::remove(DataFile());
  RewardGrantHelper::GrantRewards({{"210_4_1", 1}}, With([](Options& o) {
                                    o.ValueItems = Options::Values::ConvertWithUnlimited;
                                    o.Save = Options::SaveMode::None;
                                  }));
  // The table holds minutes and the store counts seconds, hence the factor of 60. Level 1 reads
  // index 0.
  EXPECT_EQ(data_.UnlimitedEnergyDuration(), registry_.UnlimitedEnergyTime[0] * 60);
  EXPECT_TRUE(std::filesystem::exists(DataFile()));
}

TEST_F(RewardGrantHelperTest, EventCurrencies) {
  RewardGrantHelper::GrantRewards({{"MiniTicket", 4}},
                                  With([](Options& o) { o.NamedKeys = Options::StoreKeys(); }));
  EXPECT_EQ(DataWrapperMergeEvent::Ticket(), 4);

  // With this option each key entry grants the amount of the last entry in the list and not its
  // own. Two key entries and a last amount of 3 give 6, where adding their own amounts would give
  // 4.
  const std::vector<RewardEntry> offer = {{"KeyEndless", 1}, {"Coin", 20}, {"KeyEndless", 3}};
  RewardGrantHelper::GrantRewards(offer, With([](Options& o) {
                                    o.NamedKeys = Options::StoreKeys();
                                    o.KeyEndlessAmount = Options::KeyAmount::LastEntryOfList;
                                  }));
  EXPECT_EQ(DataWrapperEventEndless::KeySpecial(), 6);
}

TEST_F(RewardGrantHelperTest, SaveAnnounceAndEarnRecordsFollowTheOptions) {
  // Counts the change messages. It lives on the stack of this test, so it is unsubscribed below
  // before it goes out of scope.
  struct Counter : IMessageHandle {
    int count = 0;
    void Handle(const Message&) override { ++count; }
  } counter;
  auto* bus = engine::GameObject::Create("Bus")->AddComponent<MessageManager>();
  app_->RunFrames(1);
  bus->AddSubcriber(WexelMessageType::OnDataChange, &counter);

  std::filesystem::remove(DataFile());
  RewardGrantHelper::GrantRewards({{"Coin", 1}, {"Gem", 1}, {"Energy", 1}}, With([](Options& o) {
                                    o.AnnounceData = Options::Announce::EachCurrencyAndEnd;
                                    o.EnergyAnnounces = false;
                                    o.Save = Options::SaveMode::SaveAndPost;
                                    o.EarnLog = {{"coin", "coin_earn_iap"}, {"energy", "energy_earn_relax"}};
                                    o.ValueItemEarnLog = {{"gem", "gem_earn_iap"}};
                                  }));
  // One message for the coin, one for the gem and one at the end; energy is kept out by its
  // option.
  EXPECT_EQ(counter.count, 3);
  EXPECT_TRUE(std::filesystem::exists(DataFile()));
  EXPECT_TRUE(data_.shouldPostData);

  counter.count = 0;
  std::filesystem::remove(DataFile());
  // Runs with saving off and a single announcement at the end, after the file of the first grant
  // has been removed, so that the file's absence means something.
  RewardGrantHelper::GrantRewards({{"Gem", 1}, {"206_4_2", 1}}, With([](Options& o) {
                                    o.Save = Options::SaveMode::None;
                                    o.AnnounceData = Options::Announce::AtEnd;
                                    o.ValueItemEarnLog = {{"gem", "gem_earn_iap"}};
                                  }));
  EXPECT_EQ(counter.count, 1);
  EXPECT_FALSE(std::filesystem::exists(DataFile()));
  bus->RemoveSubcriber(WexelMessageType::OnDataChange, &counter);

  std::vector<std::string> earnSources;
  // Reads the sources of the earn events in the order they were logged. Named entries look up the
  // first log table and converted items the second, so the named gem of the first list is not
  // logged although the item table has a gem entry.
  for (const auto& e : analytics_->events) {
    if (e.name != "earn_virtual_currency") continue;
    if (const auto* source = e.Find("item_name")) earnSources.push_back(std::get<std::string>(*source));
  }
  // Coin and energy of the first list, the gem item of the second; the named gem of the second logs nothing.
  EXPECT_EQ(earnSources, (std::vector<std::string>{"coin_earn_iap", "energy_earn_relax", "gem_earn_iap"}));
}

TEST_F(RewardGrantHelperTest, QueuedItemsAreFreshNoneStatusRecordsAndRefreshAsAsked) {
  int rebuilds = 0;
  TestServices::Get().hasMainBoardScreen = [] { return true; };
  TestServices::Get().rebuildQueueView = [&] { ++rebuilds; };
  auto result = RewardGrantHelper::GrantRewards(
      {{"2_1_1", 2}}, With([](Options& o) { o.RefreshQueue = Options::Refresh::AtOnce; }));
  // Redrawing at once happens for each queued piece, so two pieces give two redraws.
  EXPECT_EQ(rebuilds, 2);
  EXPECT_EQ(result.queuedItems, 2);
  const auto& queue = data_.gameData->ListItemInQueue;
  ASSERT_EQ(queue.size(), 2u);
  EXPECT_NE(queue[0].InstanceID, queue[1].InstanceID);
  EXPECT_EQ(queue[0].ITEM_STATUS, ITEM_STATUS::NONE);
  result = RewardGrantHelper::GrantRewards(
      {{"2_1_1", 1}}, With([](Options& o) { o.RefreshQueue = Options::Refresh::AfterEffect; }));
  // No redraw took place this time. The result carries a pending flag instead, which leaves the
  // redraw to the caller once its effect is over.
  EXPECT_EQ(rebuilds, 2);
  EXPECT_TRUE(result.queueRefreshPending);
}

}  // namespace
}  // namespace mk
