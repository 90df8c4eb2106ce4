// The season passes' rules over the real tables, on a fixed clock: levels
// from tickets, status raising, claims, ownership, cycles and lifetimes.

#include <gtest/gtest.h>

#include <map>

#include "board/BoardRules.h"
#include "core/config/FirebaseServiceController.h"
#include "core/store/StoreFixture.h"
#include "events/common/EventProgressStore.h"
#include "events/common/EventTime.h"
#include "events/common/PassTrack.h"
#include "events/endless/EndlessEventServices.h"
#include "events/pass/MergeTicketPass.h"
#include "events/pass/PassEventServices.h"
#include "events/pass/TaskTicketPass.h"
#include "monetization/store/Pack.h"
#include "monetization/store/PurchaseGrant.h"

namespace mk {
namespace {

using D = DataWrapperPassEvent;

class PassRulesTest : public testing::StoreFixture {
 public:
  // Level 8 is the merge pass's built-in unlock level, so the tests start with that condition just
  // met.
  PassRulesTest() : data_(Loaded()) { data_.gameData->Level = 8; }

  // The two passes keep separate introduction entries: "ShowEventPass2" belongs to the merge pass
  // and "ShowEventPass" to the task pass.
  void Introduce() {
    data_.gameData->Tutorials.push_back("ShowEventPass2");
    data_.gameData->Tutorials.push_back("ShowEventPass");
  }
  // Writing 1 marks the task pass as running, and the stamp then starts its lifetime at the
  // present clock. An ended pass holds 2 instead.
  void StartTaskPass() {
    prefs_->SetInt("ep_after_open", 1);
    TaskTicketPass::SetPackLifeTimeAndTimeStamp();
  }
  // A status is 0 while the level is not reached, 1 when its reward can be claimed and 2 once it
  // has been claimed.
  int Status(D::Track t, int i) { return D::ItemStatus(t)[static_cast<std::size_t>(i)]; }

  DataController& data_;
};

// The two largest units are shown and the rest is cut off: 90060 seconds are 1 day, 1 hour and 1
// minute, which reads 1d 1h. Fractions are dropped too, so 59.9 reads 59s.
TEST(EventCountdownTest, TextsByTheSizeOfTheRemainder) {
  // The first text of a countdown shows one second less than the remainder.
  const std::map<double, std::string> cases = {{90061 - 1, "1d 1h"}, {3661 - 1, "1h 1m"}, {62 - 1, "1m 1s"},
                                               {1 - 1, "0m 0s"},     {86399, "23h 59m"},  {172800, "2d 0h"},
                                               {59.9, "0m 59s"}};
  for (const auto& [left, text] : cases) EXPECT_EQ(EventCountdown::Format(left), text) << left;
}

TEST_F(PassRulesTest, IntListsSkipEmptyPartsAndReadAbsentAsZerosWithoutWriting) {
  prefs_->SetString("ItemStatus_EndlessEvent", "2,,1");
  // The expected length applies to an absent list only. A stored text gives just the entries it
  // has, here two rather than 24.
  EXPECT_EQ(EventProgressStore::GetIntList("ItemStatus_EndlessEvent", 24), (std::vector<int>{2, 1}));
  EXPECT_EQ(EventProgressStore::GetIntList("Nothing_EndlessEvent", 24), std::vector<int>(24, 0));
  EXPECT_FALSE(prefs_->HasKey("Nothing_EndlessEvent"));
  // Writing one entry of an absent list stores the whole list, with zeros around the new value.
  EventProgressStore::SetEntry("Short_PassEvent", 30, 3, 2);
  EXPECT_EQ(EventProgressStore::GetIntList("Short_PassEvent", 30).size(), 30u);
  EXPECT_EQ(EventProgressStore::GetIntList("Short_PassEvent", 30)[3], 2);
  // A time stamp written by an older build as a float is still read.
  prefs_->SetFloat("ep_time_stamp", 1024.f);
  EXPECT_DOUBLE_EQ(EventProgressStore::GetDouble("ep_time_stamp"), 1024.0);
  // This odd number is far above 2^24, where a float can no longer hold every whole number, so
  // reading it back exactly shows that the stamp is not kept as a float.
  EventProgressStore::SetDouble("ep_time_stamp", 851990401.0);
  EXPECT_DOUBLE_EQ(EventProgressStore::GetDouble("ep_time_stamp"), 851990401.0);
}

TEST(PassDropTest, RollsAtTheBoundaries) {
  // The cases are the edges of three ranges: 0 to 24 pays 5 tickets, 25 to 32 pays 25, and from 33
  // on nothing is paid.
  const std::map<int, int> cases = {{0, 5}, {24, 5}, {25, 25}, {32, 25}, {33, 0}, {99, 0}};
  for (const auto& [r, tickets] : cases) EXPECT_EQ(BoardRules::PassTicketsForRoll(r), tickets) << r;
}

TEST_F(PassRulesTest, TheMergePassRaisesEveryLevelBelowTheTotalAndTheLastWhenItIsMet) {
  Introduce();
  const auto r = MergeTicketPass::Requirements();
  ASSERT_EQ(r.size(), 30u);
  // Exactly a requirement completes that level.
  D::SetNewTicket(r[5]);
  MergeTicketPass::SetupNewLevelAndTicket();
  EXPECT_EQ(D::NewLevel(), 6);
  // Statuses rise on the paid tracks as well, although neither is owned. Ownership is checked at
  // the claim, so a track bought later already has its reached rewards waiting.
  for (auto t : {D::Free, D::Vip, D::Super}) {
    EXPECT_EQ(Status(t, 5), 1);
    EXPECT_EQ(Status(t, 6), 0);
  }
  // One jump past the last requirement lands on the last level and raises it.
  D::SetNewTicket(r.back() + 3);
  MergeTicketPass::SetupNewLevelAndTicket();
  EXPECT_EQ(D::NewLevel(), 29);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(Status(D::Super, i), 1) << i;
  // With the last requirement met the counter shows the given text. Otherwise it shows tickets
  // against the current level's requirement.
  const auto c = PassTrack::CounterFor(r, D::NewTicket(), D::NewLevel(), "MAX");
  EXPECT_EQ(c.text, "MAX");
  EXPECT_EQ(PassTrack::CounterFor(r, 5, 0, "MAX").text, "5/" + std::to_string(r[0]));
}

TEST_F(PassRulesTest, AClaimNeedsItsStatusAndTrackAndIsGrantedAndSavedOnce) {
  Introduce();
  // This starts a cycle, since a pass that has not begun one counts as due for a reset.
  MergeTicketPass::ResetData();
  // Exactly the first requirement makes level 0 claimable and leaves level 1 out of reach, which
  // the refusals below rely on.
  D::SetNewTicket(MergeTicketPass::Requirements()[0]);
  MergeTicketPass::SetupNewLevelAndTicket();
  EXPECT_TRUE(MergeTicketPass::HasClaimable());
  const int coins = data_.Gold(), gems = data_.Gem(), energy = data_.Energy();
  EXPECT_FALSE(MergeTicketPass::Claim(D::Free, 1)) << "not reached";
  EXPECT_FALSE(MergeTicketPass::Claim(D::Vip, 0)) << "the track is not owned";
  EXPECT_FALSE(MergeTicketPass::Claim(D::Free, 30)) << "outside the table";
  EXPECT_TRUE(MergeTicketPass::Claim(D::Free, 0));
  EXPECT_FALSE(MergeTicketPass::Claim(D::Free, 0)) << "claimed once";
  // The three balances are summed so that the check holds whichever of them the table's first
  // reward pays.
  EXPECT_GT(data_.Gold() + data_.Gem() + data_.Energy(), coins + gems + energy);
  EXPECT_EQ(Status(D::Free, 0), 2);
  // The dot ignores rewards waiting on tracks that are not owned.
  EXPECT_FALSE(MergeTicketPass::HasClaimable());
  MergeTicketPass::RecordPurchase(MergeTicketPass::kVipProduct);
  // The VIP reward of level 0 was raised earlier with the free one, so the purchase alone lights
  // the dot again.
  EXPECT_TRUE(MergeTicketPass::HasClaimable());
  EXPECT_TRUE(MergeTicketPass::Claim(D::Vip, 0));

  // The claim is on disk with its goods: a new run over the same folder sees both.
  const int after = data_.Gem() + data_.Gold();
  // Reopening the preferences and loading the save again drops what was held only in memory. Equal
  // balances with status 2 show that the goods and the claim were stored together.
  OpenPrefs();
  auto& again = Loaded();
  EXPECT_EQ(again.Gem() + again.Gold(), after);
  EXPECT_EQ(D::ItemStatus(D::Free)[0], 2);
  EXPECT_EQ(D::ItemStatus(D::Vip)[0], 2);
  EXPECT_TRUE(D::IsBuyPackVip());
}

TEST_F(PassRulesTest, TheMergeCycleEndsAtTheMidnightOfItsResetDayAndClearsEverything) {
  Introduce();
  EXPECT_TRUE(MergeTicketPass::CanResetData()) << "before the first cycle";
  MergeTicketPass::ResetData();  // 2027/03/01 10:00
  // The cycle is 20 days long: begun on 1 March, it is due on the 21st.
  EXPECT_EQ(D::DayToReset(), "2027/03/21");
  MergeTicketPass::RecordPurchase(MergeTicketPass::kSuperProduct);
  D::SetNewTicket(100);
  MergeTicketPass::SetupNewLevelAndTicket();
  EXPECT_TRUE(MergeTicketPass::CanBuy(D::Vip));
  EXPECT_FALSE(MergeTicketPass::CanBuy(D::Super)) << "owned";
  EXPECT_EQ(data_.EnergyCap(), 150) << "the super track's perk";
  // 86399 seconds after midnight is 23:59:59, the last second before the reset date.
  clock_.SetLocal(ToolHelper::ToDateTime("2027/03/20", '/', ' ', '.') + std::chrono::seconds(86399));
  EXPECT_FALSE(MergeTicketPass::CanResetData());
  clock_.SetLocal(ToolHelper::ToDateTime("2027/03/21", '/', ' ', '.'));
  EXPECT_TRUE(MergeTicketPass::CanResetData());
  EXPECT_FALSE(MergeTicketPass::CanBuy(D::Vip)) << "no purchase in a cycle that has ended";
  // The cap follows the stored ownership, which stays until `ResetData` clears it, so the end of
  // the cycle does not by itself take the perk away.
  EXPECT_EQ(data_.EnergyCap(), 150) << "until the pass is opened again";
  MergeTicketPass::ResetData();
  EXPECT_FALSE(D::IsBuyPackSuper());
  EXPECT_EQ(D::NewTicket(), 0);
  EXPECT_EQ(D::NewLevel(), 0);
  EXPECT_EQ(D::ItemStatus(D::Free), std::vector<int>(30, 0));
  EXPECT_EQ(data_.EnergyCap(), 100);
}

TEST_F(PassRulesTest, TheTaskPassCapsAt254AndOpensTheLastLevelThere) {
  Introduce();
  StartTaskPass();
  // Written directly to the store, this skips the level update. The order tickets that follow must
  // therefore catch up on every level at once.
  prefs_->SetInt("ep_new_ticket", 250);
  TaskTicketPass::AddOrderTickets(12);
  // 250 and 12 would make 262, and the total is cut to 254. Reaching the cap also opens level 29
  // and sets its own flag.
  EXPECT_EQ(TaskTicketPass::Tickets(), 254);
  EXPECT_EQ(TaskTicketPass::Level(), 29);
  EXPECT_EQ(prefs_->GetInt("first_time_254"), 1);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(TaskTicketPass::Status(TaskTicketPass::Free, i), 1) << i;
  TaskTicketPass::AddOrderTickets(5);
  EXPECT_EQ(TaskTicketPass::Tickets(), 254);
  // Developer tickets act only where cheats are allowed.
  prefs_->SetInt("ep_new_ticket", 10);
  // The call reports the refusal and leaves the 10 tickets as they were.
  EXPECT_FALSE(TaskTicketPass::AddDeveloperTickets(7));
  EXPECT_EQ(TaskTicketPass::Tickets(), 10);
  EXPECT_FALSE(MergeTicketPass::AddDeveloperTickets(5));
}

TEST_F(PassRulesTest, TheTaskPassEndsByItsTimeStampWhicheverScreenAsks) {
  Introduce();
  StartTaskPass();
  EXPECT_TRUE(EventPassController::CanDisPlayPackAfterOpen());
  // The lifetime is 1728000 seconds, which is 20 days counted from the stamp rather than from a
  // midnight, unlike the merge pass.
  EXPECT_EQ(TaskTicketPass::EndTime() - Now(), 1728000.0);
  // One second before the end the pass still shows; on the end itself it is closed.
  clock_.Advance(std::chrono::milliseconds(1728000LL * 1000 - 1000));
  EXPECT_TRUE(EventPassController::CanDisPlayPackAfterOpen());
  clock_.Advance(std::chrono::milliseconds(1000));
  EXPECT_FALSE(EventPassController::CanDisPlayPackAfterOpen());
  // Asking whether the pass can be shown is also what records its end, by moving the state from 1
  // to 2.
  EXPECT_EQ(prefs_->GetInt("ep_after_open"), 2);
  prefs_->SetInt("ep_new_ticket", 20);
  EXPECT_FALSE(TaskTicketPass::Claim(TaskTicketPass::Free, 0)) << "an ended pass pays nothing";
}

// The raised cap of 150 needs four things together: the purchase, a running pass, the introduction
// and the first VIP reward claimed. The first row has them all and every other row takes away one.
TEST_F(PassRulesTest, PerkTruthTable) {
  struct Case {
    bool buy, running, tutorial;
    int vip0;
    int cap;
  };
  const Case cases[] = {{true, true, true, 2, 150},
                        {false, true, true, 2, 100},
                        {true, false, true, 2, 100},
                        {true, true, false, 2, 100},
                        {true, true, true, 1, 100}};
  for (const auto& c : cases) {
    prefs_->SetInt("ep_BuyPack", c.buy ? 1 : 0);
    prefs_->SetInt("ep_after_open", c.running ? 1 : 0);
    TaskTicketPass::SetPackLifeTimeAndTimeStamp();
    prefs_->SetInt("vip_item_status_0", c.vip0);
    // The entry from the row before must go first, or the row without an introduction would still
    // find it.
    std::erase(data_.gameData->Tutorials, "ShowEventPass");
    if (c.tutorial) data_.gameData->Tutorials.push_back("ShowEventPass");
    EXPECT_EQ(data_.EnergyCap(), c.cap) << c.buy << c.running << c.tutorial << c.vip0;
  }
}

TEST_F(PassRulesTest, OwnershipIsRecordedByTheGrantOnceEvenWhenDeliveredAgain) {
  // The grant does not know the passes itself. It calls the recorders registered with it, and this
  // one turns the product id into the ownership flag.
  PurchaseGrant::AddOwnershipRecorder(TaskTicketPass::RecordPurchase);
  Pack pack;
  pack.PackID = TaskTicketPass::kGoldProduct;
  pack.Price = 4.99f;
  pack.Items = {{"Gem", "60"}};
  PurchasedProduct product{TaskTicketPass::kGoldProduct, "t-1", "", "USD", 4.99};
  EXPECT_EQ(PurchaseGrant::Grant(product, pack, PurchaseGrant::Form::Reduced),
            PurchaseGrant::Outcome::Granted);
  EXPECT_EQ(prefs_->GetInt("ep_BuyPack"), 1);
  // Clearing the flag by hand makes a second call of the recorder visible: it would set it back to
  // 1.
  prefs_->SetInt("ep_BuyPack", 0);  // only the first delivery records
  EXPECT_EQ(PurchaseGrant::Grant(product, pack, PurchaseGrant::Form::Reduced),
            PurchaseGrant::Outcome::AlreadyGranted);
  EXPECT_EQ(prefs_->GetInt("ep_BuyPack"), 0);
}

// A remote service that answers with the test's own texts.
class ScriptedRemote final : public IRemoteConfigService {
 public:
  // The transparent comparison lets `find` take a string view without building a string first.
  std::map<std::string, std::string, std::less<>> values;
  // The callbacks run before the call returns, so a test has nothing to wait for.
  void CheckDependencies(std::function<void(DependencyStatus)> done) override {
    done(DependencyStatus::Available);
  }
  void Fetch(std::chrono::seconds, std::function<void(FetchResult)> done) override { done({true, ""}); }
  void Activate() override {}
  // A key without a text answers with no value rather than an empty one, which stands for a remote
  // service that does not set it.
  std::optional<std::string> GetValue(std::string_view key) const override {
    auto it = values.find(key);
    return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
};

TEST_F(PassRulesTest, ABrokenRemoteTableFallsBackToItsBuiltInText) {
  auto remote = std::make_shared<ScriptedRemote>();
  nlohmann::json rows =
      nlohmann::json::parse(FirebaseServiceController::Instance()->GetBuiltInText("item_event_pass2_data"));
  // Taking away the first row leaves 29 of the 30 that the pass needs.
  auto shortList = rows;
  shortList["ItemEventPass"].erase(shortList["ItemEventPass"].begin());
  auto falling = rows;
  // The fourth requirement drops to 1, so the requirements no longer rise from level to level.
  falling["ItemEventPass"][3]["ticketRequire"] = 1;
  const std::vector<std::pair<std::string, std::string>> broken = {
      {"item_event_pass2_data", "{not json"},
      {"item_event_pass2_data", shortList.dump()},
      {"item_event_pass2_data", falling.dump()},
      {"event_pass2_data", R"({"nameEvent":"x","active":true,"level":"eight"})"},
  };
  FirebaseServiceController::SetRemoteConfigService(remote);
  for (const auto& [key, text] : broken) {
    // The whole map is replaced, so one broken text is tried at a time and the other table has no
    // remote value.
    remote->values = {{key, text}};
    ConfigWrapperPassEvent::LoadConfig();
    ConfigWrapperItemEventPassController::LoadConfig();
    EXPECT_EQ(ConfigWrapperItemEventPassController::instance().RowCount(), 30) << text.substr(0, 40);
    // The whole list is compared with the built-in rows, so a partly taken remote table would fail
    // even with 30 rows.
    EXPECT_EQ(MergeTicketPass::Requirements(), PassTrack::Requirements(rows["ItemEventPass"]));
    EXPECT_EQ(ConfigWrapperPassEvent::GetLevelUnlockEvent(), 8);
  }
  // A sound remote table is taken.
  auto sound = rows;
  sound["ItemEventPass"][0]["ticketRequire"] = 7;
  remote->values = {{"item_event_pass2_data", sound.dump()}};
  ConfigWrapperItemEventPassController::LoadConfig();
  EXPECT_EQ(MergeTicketPass::Requirements()[0], 7);
  // The loaded table outlives this test, so it is loaded again without remote texts. Otherwise
  // later tests in the same run would find a first requirement of 7.
  remote->values.clear();
  ConfigWrapperItemEventPassController::LoadConfig();
}

TEST_F(PassRulesTest, TheEndlessMilestoneLevelFollowsEveryKeyChange) {
  auto remote = std::make_shared<ScriptedRemote>();
  remote->values = {{"item_key_endless_data",
                     R"({"KeyEndlessData":[{"key":10,"rewards":[{"typeReward":"Gem","number":5}]},)"
                     R"({"key":30,"rewards":[{"typeReward":"Gem","number":9}]},)"
                     R"({"key":60,"rewards":[{"typeReward":"Gem","number":20}]}]})"}};
  FirebaseServiceController::SetRemoteConfigService(remote);
  ConfigWrapperKeyEventEndless::LoadConfig();
  ASSERT_EQ(ConfigWrapperKeyEventEndless::MilestoneKeys(), (std::vector<int>{10, 30, 60}));
  // The level is the number of milestones reached, held at the last index: 29 keys give 1, 30 give
  // 2, and 60 would give 3 but stay at 2.
  const std::map<int, int> cases = {{0, 0}, {9, 0}, {10, 1}, {29, 1}, {30, 2}, {60, 2}, {75, 2}};
  for (const auto& [keys, level] : cases) {
    DataWrapperEventEndless::SetKeySpecial(keys);
    // Setting the keys does not move the level. This call works it out and has to follow each
    // change.
    EventEndlessDataController::SetKeyEndless();
    EXPECT_EQ(DataWrapperEventEndless::CurrentLevelKey(), level) << keys;
  }
  // A jump from below 30 to past the last milestone lands on the last level.
  DataWrapperEventEndless::SetKeySpecial(20);
  EventEndlessDataController::SetKeyEndless();
  DataWrapperEventEndless::SetKeySpecial(80);
  EventEndlessDataController::SetKeyEndless();
  EXPECT_EQ(DataWrapperEventEndless::CurrentLevelKey(), 2);
  // Fewer than three milestones is a broken table: the built-in one is kept.
  remote->values = {{"item_key_endless_data",
                     R"({"KeyEndlessData":[{"key":10,"rewards":[{"typeReward":"Gem","number":5}]}]})"}};
  ConfigWrapperKeyEventEndless::LoadConfig();
  EXPECT_EQ(ConfigWrapperKeyEventEndless::MilestoneKeys().size(), 3u);
  remote->values.clear();
  ConfigWrapperKeyEventEndless::LoadConfig();
}

TEST_F(PassRulesTest, TheEndlessCycleShowsFiveDaysAndResetsOnTheSixth) {
  // Starting one minute before midnight shows that the first date counts as a full day: the event
  // shows from the 1st to the 5th.
  clock_.SetLocal(ToolHelper::ToDateTime("2027/03/01", '/', ' ', '.') + std::chrono::minutes(23 * 60 + 59));
  EXPECT_TRUE(EventEndlessDataController::CanResetData()) << "never started";
  EventEndlessDataController::ResetData();
  EXPECT_EQ(DataWrapperEventEndless::DayToUnactive(), "2027/03/06");
  EXPECT_EQ(DataWrapperEventEndless::DayToReset(), "2027/03/07");
  // A new cycle opens the first item and leaves the next one locked.
  EXPECT_EQ(DataWrapperEventEndless::ItemStatus()[0], 1);
  EXPECT_EQ(DataWrapperEventEndless::ItemStatus()[1], 0);
  EXPECT_EQ(DataWrapperEventEndless::FirstOpenEvent(), 1) << "the started cycle is not started again";
  clock_.SetLocal(ToolHelper::ToDateTime("2027/03/05", '/', ' ', '.') + std::chrono::seconds(86399));
  EXPECT_FALSE(EventEndlessDataController::UnactivePack());
  clock_.SetLocal(ToolHelper::ToDateTime("2027/03/06", '/', ' ', '.'));
  // The 6th is a day between: the event is already hidden, but a new cycle is not due until the
  // midnight that begins the 7th.
  EXPECT_TRUE(EventEndlessDataController::UnactivePack());
  EXPECT_FALSE(EventEndlessDataController::CanResetData());
  clock_.SetLocal(ToolHelper::ToDateTime("2027/03/07", '/', ' ', '.'));
  EXPECT_TRUE(EventEndlessDataController::CanResetData());
}

}  // namespace
}  // namespace mk
