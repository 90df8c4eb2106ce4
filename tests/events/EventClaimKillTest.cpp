// Every live-event reward claim stopped between its save and its preference
// commit, as a kill there would leave it: the next load pays nothing more,
// stores the claim and no longer offers it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>

#include "core/store/StoreFixture.h"
#include "events/common/EventClaimJournal.h"
#include "events/common/EventProgressStore.h"
#include "events/common/EventTime.h"
#include "events/daily_reward/DailyRewardEventServices.h"
#include "events/endless/EndlessEventServices.h"
#include "events/endless/EndlessOffer.h"
#include "events/pass/MergeTicketPass.h"
#include "events/pass/PassEventServices.h"
#include "events/pass/TaskTicketPass.h"
#include "events/spin/SpinEventServices.h"
#include "support/LogCapture.h"

namespace mk {
namespace {

using D = DataWrapperPassEvent;

struct Wallet {
  int coins = 0, gems = 0, energy = 0, keys = 0;
  std::size_t queued = 0;
  bool operator==(const Wallet&) const = default;
};

class EventClaimKillTest : public testing::StoreFixture {
 public:
  EventClaimKillTest() { Start(); }

  void Start() {
    data_ = &Loaded();
    data_->gameData->Level = 12;
    data_->gameData->Tutorials.push_back("ShowEventPass2");
    data_->gameData->Tutorials.push_back("ShowEventPass");
  }
  Wallet Now_() const {
    return {data_->Gold(), data_->Gem(), data_->Energy(), DataWrapperEventEndless::KeySpecial(),
            data_->gameData->ListItemInQueue.size()};
  }

  // Runs `claim` over a preference store whose commit never reaches the disk
  // (what a kill right after the claim's save leaves), then starts again over
  // the files left: the save as the claim wrote it, the preferences as before.
  void ClaimThenDie(const std::function<void()>& claim) {
    ASSERT_TRUE(prefs_->Save());
    LogCapture quiet;  // the store that cannot commit logs why
    engine::PreferenceStore lost(dir_ / "no-such-folder" / engine::PreferenceStore::kFileName);
    for (const auto& e : prefs_->Entries()) {
      if (const auto* i = std::get_if<std::int32_t>(&e.value))
        lost.SetInt(e.key, *i);
      else if (const auto* f = std::get_if<float>(&e.value))
        lost.SetFloat(e.key, *f);
      else
        lost.SetString(e.key, std::get<std::string>(e.value));
    }
    engine::PreferenceStore::SetCurrent(&lost);
    claim();
    app_.reset();  // the data store goes while `lost` is current: nothing reaches the real store
    OpenPrefs();
    Start();
  }

  DataController* data_ = nullptr;
};

// One claim kind: `open` makes the claim the next one offered, `claim` takes
// it (true when it paid), `recorded` reads its stored progress.
struct Case {
  const char* name;
  std::function<void()> open;
  std::function<bool()> claim;
  std::function<bool()> recorded;
};

Case MergePassRow(const char* name, D::Track track) {
  return {name,
          [track] {
            MergeTicketPass::ResetData();
            if (track == D::Vip) D::SetBuyPack(D::Vip, true);
            if (track == D::Super) D::SetBuyPack(D::Super, true);
            D::SetNewTicket(MergeTicketPass::Requirements()[0]);
            MergeTicketPass::SetupNewLevelAndTicket();
          },
          [track] { return MergeTicketPass::Claim(track, 0); },
          [track] { return D::ItemStatus(track)[0] == static_cast<int>(RewardRowStatus::Claimed); }};
}

Case TaskPassRow(const char* name, TaskTicketPass::Track track) {
  return {name,
          [track] {
            EventProgressStore::SetInt("ep_after_open", 1);
            TaskTicketPass::SetPackLifeTimeAndTimeStamp();
            if (track == TaskTicketPass::Vip) EventProgressStore::SetInt("ep_BuyPack", 1);
            TaskTicketPass::AddOrderTickets(TaskTicketPass::Requirements()[1]);
          },
          [track] { return TaskTicketPass::Claim(track, 0); },
          [track] { return TaskTicketPass::Status(track, 0) == static_cast<int>(RewardRowStatus::Claimed); }};
}

TEST_F(EventClaimKillTest, AClaimKilledBeforeItsProgressIsStoredIsPaidOnceAndRecordedAtTheNextLoad) {
  const Case cases[] = {
      {"calendar day (the 8th, winning a chest)", [] { DataWrapperDailyReward::SetDayClaim(7); },
       // The claim is the 8th day; the 9th is a claim of its own.
       [] { return DailyRewardCalendar::BeginView() == 7 && !DailyRewardCalendar::TakeDay(1).empty(); },
       [] {
         return DataWrapperDailyReward::DayClaim() == 8 && DataWrapperDailyReward::PendingChest() == 28;
       }},
      {"calendar chest", [] { DataWrapperDailyReward::SetPendingChest(29); },
       [] { return DailyRewardCalendar::TakeChest(1); },
       [] { return DataWrapperDailyReward::PendingChest() == -1; }},
      {"wheel prize", [] { DataWrapperSpin::SetPendingReward(2); },
       [] { return !SpinWheel::TakePending(2).empty(); },
       [] { return DataWrapperSpin::PendingReward() == -1; }},
      MergePassRow("merge-ticket pass, free row", D::Free),
      MergePassRow("merge-ticket pass, vip row", D::Vip),
      MergePassRow("merge-ticket pass, super row", D::Super),
      TaskPassRow("task-ticket pass, free row", TaskTicketPass::Free),
      TaskPassRow("task-ticket pass, gold row", TaskTicketPass::Vip),
      {"endless free offer", [] { EventEndlessDataController::ResetData(); },
       [] { return EndlessOffer::ClaimFree(0); },
       [] {
         return EndlessOffer::Status(0) == 2 && EndlessOffer::Status(1) == 1 &&
                DataWrapperEventEndless::CurrentLevel() == 1;
       }},
      {"endless key chest",
       [] {
         EventEndlessDataController::ResetData();
         DataWrapperEventEndless::SetKeySpecial(EndlessOffer::MilestoneKeys()[0]);
       },
       [] { return EndlessOffer::OpenReachedChests() == std::vector<int>{0}; },
       [] { return EndlessOffer::ChestOpened(0) && !EndlessOffer::ChestOpened(1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    const Wallet before = Now_();
    Wallet paid;
    ClaimThenDie([&] {
      ASSERT_TRUE(c.claim());
      paid = Now_();
      EXPECT_TRUE(c.recorded()) << "recorded in memory";
    });
    ASSERT_NE(paid, before) << "the claim pays something";
    EXPECT_EQ(Now_(), paid) << "paid once: the goods kept, nothing granted again";
    EXPECT_TRUE(c.recorded()) << "the claim is stored at the load";
    EXPECT_TRUE(data_->gameData->EventClaims.empty());
    EXPECT_FALSE(c.claim()) << "offered no more";
    EXPECT_EQ(Now_(), paid);

    // The completion itself reached the disk.
    OpenPrefs();
    Start();
    EXPECT_TRUE(c.recorded()) << "after a second start";
    EXPECT_EQ(Now_(), paid);
  }
}

// Without a stop the journal holds nothing once the claim is stored.
TEST_F(EventClaimKillTest, ACompletedClaimLeavesNothingInTheSave) {
  DataWrapperSpin::SetPendingReward(1);
  const Wallet before = Now_();
  ASSERT_FALSE(SpinWheel::TakePending(1).empty());
  const Wallet paid = Now_();
  EXPECT_NE(paid, before);
  EXPECT_FALSE(EventClaimJournal::Holds("SpinPrize:1"));
  OpenPrefs();
  Start();
  EXPECT_TRUE(data_->gameData->EventClaims.empty());
  EXPECT_EQ(Now_(), paid);
  EXPECT_EQ(DataWrapperSpin::PendingReward(), -1);
}

// A save written before claims were journaled loads with an empty journal.
TEST_F(EventClaimKillTest, AnOlderSaveWithoutTheJournalLoads) {
  data_->gameData->StoreTransactions = {"T-1"};
  auto json = nlohmann::json::parse(engine::JsonRecord::ToJson(*data_->gameData));
  ASSERT_TRUE(json.contains("EventClaims"));
  json.erase("EventClaims");
  const auto older = engine::JsonRecord::FromJson<GameData>(json.dump());
  EXPECT_TRUE(older.EventClaims.empty());
  EXPECT_EQ(older.StoreTransactions, std::vector<std::string>{"T-1"});
}

}  // namespace
}  // namespace mk
