// The rank event's rules over the built-in tables, on a fixed clock and seed:
// the roster, the opponents' ticks and catch-up, every restore case, the
// settlement of a round, merge scoring and the one claim.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "core/store/StoreFixture.h"
#include "events/common/EventProgressStore.h"
#include "events/rank/DataWrapperRankEvent.h"
#include "events/rank/EventRank2Panel.h"
#include "events/rank/EventRank2RoundManager.h"
#include "events/rank/EventRankManager.h"
#include "events/rank/RankEventServices.h"
#include "platform/GameObject.h"

namespace mk {
namespace {

using D = DataWrapperRankEvent;

// A remote service that answers with the test's own texts.
class RankRemote final : public IRemoteConfigService {
 public:
  // The transparent comparison lets the lookup take a string_view key without building a string
  // first.
  std::map<std::string, std::string, std::less<>> values;
  void CheckDependencies(std::function<void(DependencyStatus)> done) override {
    // The answer comes within the call itself, so a test needs no frames or waiting before it
    // loads its tables.
    done(DependencyStatus::Available);
  }
  void Fetch(std::chrono::seconds, std::function<void(FetchResult)> done) override { done({true, ""}); }
  void Activate() override {}
  // A key without a text gives no value, and the loader then uses the built-in table. An empty map
  // therefore restores the built-in design.
  std::optional<std::string> GetValue(std::string_view key) const override {
    auto it = values.find(key);
    return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
};

class RankRulesTest : public testing::StoreFixture {
 public:
  RankRulesTest() : data_(Loaded()) {
    // The level is taken from the loaded config, so the event is open for the player in every test
    // unless the test lowers the level itself.
    data_.gameData->Level = ConfigWrapperRankEvent::GetLevelOpenEvent();
    Engines();
  }
  // The loaded tables are static and outlive the fixture, so the built-in ones are put back for
  // the next test.
  ~RankRulesTest() override { UseTables({}); }

  // The persistent engines, as a fresh launch has them.
  void Engines() {
    // The old object is destroyed and a frame is run before the new one is made, so that two sets
    // of managers never work side by side. The store is left alone: the new managers know only
    // what was written there.
    if (engines_) engine::Destroy(engines_);
    app_->RunFrames(1);
    engines_ = engine::GameObject::Create("EventRank2");
    bots_ = engines_->AddComponent<EventRankManager>();
    rounds_ = engines_->AddComponent<EventRank2RoundManager>();
  }
  // The order matters. The remote service must be in place while both loaders read, and the
  // offline one returns afterwards so that later code gets no test texts. The managers are not
  // rebuilt here.
  void UseTables(std::map<std::string, std::string, std::less<>> values) {
    auto remote = std::make_shared<RankRemote>();
    remote->values = std::move(values);
    FirebaseServiceController::SetRemoteConfigService(remote);
    ConfigWrapperRankEvent::LoadConfig();
    ConfigWrapperItemEventRank::LoadDefaultItemEventRanksData();
    FirebaseServiceController::SetRemoteConfigService(std::make_shared<testing::OfflineRemoteConfig>());
  }
  // The clock moves in whole milliseconds, so half seconds such as 89.5 are exact. Moving it
  // applies nothing by itself: ticks and settlements need a poll, a resume or a launch.
  void Pass(double seconds) {
    clock_.Advance(std::chrono::milliseconds(static_cast<long long>(seconds * 1000)));
  }
  // These lengths are read from the loaded config on each call, so the tests hold for any playable
  // table and follow a change made by UseTables.
  int Round() const { return ConfigWrapperRankEvent::GetPackLifeTime(); }
  int Interval() const { return ConfigWrapperRankEvent::GetDeltaTime(); }
  int Total() const { return ConfigWrapperRankEvent::GetTotalEventTime(); }
  // A new event only waits for its first round, and the press starts it. Both steps are needed
  // before ticks, scores or tickets count.
  void StartFirstRound() {
    rounds_->StartNewEvent();
    rounds_->StartRoundPressed();
    ASSERT_EQ(rounds_->roundStatus, RoundStatus::InProgress);
  }
  // Bot scores so that the player's score of `player` takes `place`.
  void Standing(int player, int place) {
    // Far enough apart that a round of opponents' ticks changes no place.
    for (int i = 0; i < D::kBots; ++i)
      D::SetBotDualRankScore(i, i < place - 1 ? player + 10000 : std::max(0, player - 10000));
    // For Standing(50, 3) the bots 0 and 1 get 10050, the others 0, and the player with 50 is
    // third. For Standing(0, 4) three bots get 10000 and the rest tie with the player at 0, which
    // keeps place 4 because the player goes first in a tie.
    D::SetPlayerScore(player);
  }
  // The launch of a new run over the same store.
  void Relaunch() {
    // Everything held in memory is dropped before the launch restores from the store, so a value
    // that was never written is lost, as after a real exit.
    Engines();
    rounds_->Launch(Now());
  }

  DataController& data_;
  engine::GameObject* engines_ = nullptr;
  // Both managers belong to the engines_ object. Each call of Engines() or Relaunch() replaces
  // them, so a pointer copied before such a call must not be used after it.
  EventRankManager* bots_ = nullptr;
  EventRank2RoundManager* rounds_ = nullptr;
};

TEST_F(RankRulesTest, TheBuiltInDesignIsPlayable) {
  EXPECT_TRUE(ConfigWrapperRankEvent::IsConfigValid());
  EXPECT_TRUE(ConfigWrapperRankEvent::GetActiveEvent());
  EXPECT_GT(Round(), 0);
  // An event shorter than one round could never let a round finish.
  EXPECT_GE(Total(), Round());
  EXPECT_GT(Interval(), 0);
  EXPECT_LT(Interval(), Round());
  // Three rows mean the valid indexes 0 to 2, for places 1 to 3. Index 3 and index -1 are the
  // nearest ones outside and must give null.
  EXPECT_EQ(ConfigWrapperItemEventRank::RowCount(), 3);
  EXPECT_EQ(ConfigWrapperItemEventRank::GetItemEventRankReward(3), nullptr);
  EXPECT_EQ(ConfigWrapperItemEventRank::GetItemEventRankReward(-1), nullptr);
  const auto names = ConfigWrapperRankEvent::GetBotNameList();
  EXPECT_EQ(names.size(), 19u);
  // The set drops repeats, so an equal size proves that all names differ. The roster needs this to
  // give each of the 19 opponents a name of their own.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 19u);
}

TEST_F(RankRulesTest, ARecordThatCannotRunKeepsTheEventOff) {
  auto record =
      nlohmann::json::parse(FirebaseServiceController::Instance()->GetBuiltInText("event_rank2_data"));
  // Level 0 opens at 9; any other level is used as it stands.
  auto zero = record;
  zero["level"] = 0;
  UseTables({{"event_rank2_data", zero.dump()}});
  EXPECT_EQ(ConfigWrapperRankEvent::GetLevelOpenEvent(), 9);
  // A broken remote record falls back to the built-in one.
  for (const char* field : {"roundDuration", "totalEventDuration", "botScoreInterval"}) {
    // Zero and a negative length are both tried, since either would make a round, an event or an
    // interval that cannot run.
    for (int bad : {0, -60}) {
      auto broken = record;
      broken[field] = bad;
      UseTables({{"event_rank2_data", broken.dump()}});
      EXPECT_TRUE(ConfigWrapperRankEvent::IsConfigValid()) << field << " " << bad;
      EXPECT_EQ(ConfigWrapperRankEvent::GetPackLifeTime(), record["roundDuration"].get<int>());
      // The limits themselves refuse it.
      EXPECT_FALSE(ConfigWrapperRankEvent::Limits(broken).empty()) << field;
    }
  }
  auto shortEvent = record;
  // One second less than a round is the smallest total that must be refused. Each field is
  // positive by itself here, so only the comparison of the two can catch it.
  shortEvent["totalEventDuration"] = record["roundDuration"].get<int>() - 1;
  EXPECT_FALSE(ConfigWrapperRankEvent::Limits(shortEvent).empty());
  EXPECT_TRUE(ConfigWrapperRankEvent::Limits(record).empty());
}

TEST_F(RankRulesTest, TheRewardTableTakesBothFormsAndKeepsItselfAgainstBrokenTexts) {
  // This is the bare list form, while other tables in this file wrap the list in an object under
  // "rewards". The second row is empty and still counts as a row. Two rows also differ from the
  // built-in three, which the loop below relies on.
  const std::string two = R"([{"Rewards":[{"Key":"Gem","Value":"7"}]},{"Rewards":[]}])";
  UseTables({{"item_event_rank2_data", two}});
  ASSERT_EQ(ConfigWrapperItemEventRank::RowCount(), 2);
  EXPECT_EQ(ConfigWrapperItemEventRank::GetItemEventRankReward(0)->Rewards[0].Value, "7");
  // An object without its list, or with null, keeps the table; a list that
  // does not read in either form keeps it too.
  for (const std::string text : {R"({"rewards":null})", R"({"other":1})", R"([{"Rewards":[{"Key":"Gem"}]}])",
                                 R"({"rewards":[{"Rewards":"Gem"}]})", R"([1,2])"}) {
    // After each broken text the two rows from before must still be there. Three rows would mean a
    // fall back to the built-in table, and none would mean that the table was cleared before the
    // text was checked.
    UseTables({{"item_event_rank2_data", text}});
    EXPECT_EQ(ConfigWrapperItemEventRank::RowCount(), 2) << text;
  }
  UseTables({});
  EXPECT_EQ(ConfigWrapperItemEventRank::RowCount(), 3);
}

TEST_F(RankRulesTest, TheStoreReadsItsDefaultsAndFlagsAsWritten) {
  // Nothing has been written yet, so these are the defaults: a name made from the index, the type
  // Khon and an unset start time.
  EXPECT_EQ(D::BotDualRankName(4), "Bot_4");
  EXPECT_EQ(D::GetBotType(4), BotType::Khon);
  EXPECT_TRUE(D::IsUnset(D::ER2_EVENT_START_TIME));
  // The value 2 shows how the two flags differ. It does not count as waiting, but it does count as
  // done.
  prefs_->SetInt(D::ER2_IS_WAITING_FOR_ROUND_START, 2);
  prefs_->SetInt(D::ER2_EVENT_DONE, 2);
  EXPECT_FALSE(D::IsWaitingForRoundStart());
  EXPECT_TRUE(D::DualRankDone());
  D::InitializeBotData(20);
  // Setting up the bots writes an empty name, so the default "Bot_4" no longer appears. With a
  // count of 20 the last key written is that of index 19.
  EXPECT_EQ(D::BotDualRankName(4), "");
  EXPECT_TRUE(prefs_->HasKey("er2_bot_name_19"));
  // Times are kept as text in whole seconds, without an exponent or decimals. Zero is written as
  // "0" and is thus a stored value.
  D::SetEventStartTime(851990401.0);
  EXPECT_EQ(prefs_->GetString(D::ER2_EVENT_START_TIME), "851990401");
  D::SetEventStartTime(0);
  EXPECT_EQ(prefs_->GetString(D::ER2_EVENT_START_TIME), "0");
}

TEST_F(RankRulesTest, ARosterHasOneTwoSixAndTenByStrengthAndNoNameTwice) {
  // The names are drawn anew for each event, so several events are checked. Each start must also
  // put scores, round number and waiting flag back to their first values.
  for (int event = 0; event < 5; ++event) {
    rounds_->StartNewEvent();
    std::map<BotType, int> byType;
    std::set<std::string> firsts, numbers;
    for (int i = 0; i < D::kBots; ++i) {
      ++byType[D::GetBotType(i)];
      EXPECT_EQ(D::GetBotType(i), D::RosterType(i));
      const std::string name = D::BotDualRankName(i);
      // A name is a first name, a blank and four digits. The split at the first blank lets both
      // parts be checked for repeats on their own.
      const auto blank = name.find(' ');
      ASSERT_NE(blank, std::string::npos) << name;
      firsts.insert(name.substr(0, blank));
      const std::string digits = name.substr(blank + 1);
      EXPECT_EQ(digits.size(), 4u) << name;
      numbers.insert(digits);
      EXPECT_EQ(D::BotDualRankScore(i), 0);
    }
    // The strengths add up to 1 + 2 + 6 + 10 = 19. The type follows from the bot's index through
    // RosterType and only the names vary.
    EXPECT_EQ(byType[BotType::Khon], 1);
    EXPECT_EQ(byType[BotType::BinhThuong], 2);
    EXPECT_EQ(byType[BotType::Ngu], 6);
    EXPECT_EQ(byType[BotType::CucNgu], 10);
    EXPECT_EQ(firsts.size(), 19u);
    EXPECT_EQ(numbers.size(), 19u);
    EXPECT_EQ(D::PlayerScore(), 0);
    EXPECT_EQ(D::CurrentRound(), 1);
    EXPECT_TRUE(D::IsWaitingForRoundStart());
  }
  EXPECT_EQ(D::FourDigits(42), "0042");
  EXPECT_EQ(D::FourDigits(0), "0000");
  EXPECT_EQ(D::FourDigits(9999), "9999");
}

TEST_F(RankRulesTest, OpponentsTickOnlyWhileARoundRunsAndStayInTheirRanges) {
  rounds_->StartNewEvent();
  // A waiting first round: the opponents stand still, however long it waits.
  Pass(5 * Interval());
  rounds_->Poll(Now());
  for (int i = 0; i < D::kBots; ++i) EXPECT_EQ(D::BotDualRankScore(i), 0);
  rounds_->StartRoundPressed();
  const int k = 7;
  // Half a second before the seventh tick only six can have happened. The largest gain of any type
  // is 3, so no score may be above 6 * 3 = 18.
  Pass(k * Interval() - 0.5);
  rounds_->Poll(Now());
  for (int i = 0; i < D::kBots; ++i) EXPECT_LE(D::BotDualRankScore(i), (k - 1) * 3);
  Pass(0.5);
  rounds_->Poll(Now());
  for (int i = 0; i < D::kBots; ++i) {
    // After exactly seven ticks a bot's score lies between seven times its lowest and seven times
    // its highest gain: 14 to 21 for Khon, 0 to 7 for CucNgu.
    const auto [lo, hi] = D::Gain(D::GetBotType(i));
    EXPECT_GE(D::BotDualRankScore(i), lo * k) << i;
    EXPECT_LE(D::BotDualRankScore(i), hi * k) << i;
  }
  // The strongest gains 2 or 3, the weakest 0 or 1.
  EXPECT_EQ(D::Gain(BotType::Khon), std::make_pair(2, 3));
  EXPECT_EQ(D::Gain(BotType::BinhThuong), std::make_pair(1, 2));
  EXPECT_EQ(D::Gain(BotType::Ngu), std::make_pair(0, 2));
  EXPECT_EQ(D::Gain(BotType::CucNgu), std::make_pair(0, 1));
}

TEST_F(RankRulesTest, TheTickThatFallsOnTheRoundsEndStillCounts) {
  // The number of ticks a whole round holds, with the one on the end included. A 600 second round
  // with a 60 second interval would give 10.
  const int perRound = Round() / Interval();
  struct Case {
    const char* what;
    std::function<int()> play;  // from a round's start; returns the ticks it saw applied
  };
  const std::vector<Case> cases = {
      {"a frame every interval",
       [&] {
         // The loop goes five intervals past the end, and those polls must add nothing to the sum.
         int ticks = 0;
         for (int i = 0; i < perRound + 5; ++i) {
           Pass(Interval());
           ticks += bots_->Poll(Now());
         }
         return ticks;
       }},
      {"one frame long after the end",
       [&] {
         Pass(Round() + 10 * Interval());
         return bots_->Poll(Now());
       }},
      {"a launch long after the end",
       [&] {
         Pass(4 * Round());
         return bots_->CatchUpAtLaunch(Now());
       }},
      {"a return two hours later to a round with nine intervals left",
       [&] {
         // The poll here applies all but nine of the round's ticks. Two hours away must then add
         // exactly the missing nine and none for the time after the end.
         Pass(Round() - 9 * Interval());
         const int before = bots_->Poll(Now());
         const double paused = Now();       // right on a tick
         bots_->OnApplicationPause(false);  // the platform's own first report
         bots_->OnApplicationPause(true);
         Pass(7200);
         // A resume does not report its ticks, so they are counted from how far the check-in
         // moved, divided by the interval.
         bots_->OnApplicationPause(false);
         // The resume applies the ticks owed; each moves the check-in one interval on.
         return before + static_cast<int>(std::lround((D::ER2CheckinLastTime() - paused) / Interval()));
       }},
  };
  for (const auto& c : cases) {
    StartFirstRound();
    // The end is taken before the case is played, from the stored start of this round.
    const double end = D::RoundStartTime() + Round();
    // The opponents' manager is driven directly and the round manager is not polled, so no
    // settlement gets in the way of the count.
    EXPECT_EQ(c.play(), perRound) << c.what;
    EXPECT_FALSE(bots_->Ticking()) << c.what;
    // The case is picked by the word "launch" in its text, so renaming a case can change what is
    // checked. A launch counts the next interval from its own moment, so the check-in is not
    // compared there.
    if (std::string(c.what).find("launch") == std::string::npos) {
      EXPECT_DOUBLE_EQ(D::ER2CheckinLastTime(), end) << c.what << ": the last tick falls on the end";
    }
    // The marks of an ended event are cleared, so that the next case can start its own event over
    // the same store.
    D::SetDualRankDone(false);
    D::SetRewardRankClaimed(false);
    D::SetEventEndTime(0);
  }
}

TEST_F(RankRulesTest, TheCatchUpAtLaunchFollowsTheTimeAway) {
  struct Case {
    const char* what;
    double awayIntervals;  // after the last settled moment
    int ticks;
  };
  // However long the player was away, no more than a round's worth of ticks may be applied. The
  // last case, with 1000 intervals, tests this limit.
  const int maxTicks = Round() / Interval();
  const std::vector<Case> cases = {
      {"half an interval", 0.5, 0},
      {"exactly one", 1.0, 1},
      {"ten and a half", 10.5, 10},
      {"past the round's end", 1000.0, maxTicks},
  };
  for (const auto& c : cases) {
    StartFirstRound();
    // With 10.5 intervals the launch owes ten ticks, which gives the Khon bot 20 to 30 points. The
    // half interval is dropped, as the next check shows.
    Pass(c.awayIntervals * Interval());
    Relaunch();
    // The Khon bot gains 2 or 3 per tick, the launch applied them at once.
    EXPECT_GE(D::BotDualRankScore(0), 2 * c.ticks) << c.what;
    EXPECT_LE(D::BotDualRankScore(0), 3 * c.ticks) << c.what;
    // The last case is left out, because its round is over: there is no next tick to expect and
    // the round is no longer running.
    if (c.awayIntervals < 100) {
      // The next tick comes a full interval after the launch.
      EXPECT_DOUBLE_EQ(bots_->NextTickAt(), Now() + Interval()) << c.what;
      EXPECT_EQ(rounds_->roundStatus, RoundStatus::InProgress) << c.what;
    }
    // Start the next case from a clean event.
    D::SetDualRankDone(false);
    D::SetRewardRankClaimed(false);
    D::SetEventEndTime(0);
  }
}

TEST_F(RankRulesTest, AReturnFromTheBackgroundAppliesTheTicksOwedWhileAway) {
  StartFirstRound();
  Pass(Interval());
  rounds_->Poll(Now());
  // The score after one regular tick is the base for the rest, because a gain is random and only
  // its range is known.
  const int afterOne = D::BotDualRankScore(0);
  EXPECT_GE(afterOne, 2);
  // Away for almost three intervals, half an interval after a tick.
  bots_->OnApplicationPause(false);  // the platform's own first report
  Pass(Interval() / 2.0);
  // The pause stores its moment, and a value above 0 in the store marks the game as away.
  bots_->OnApplicationPause(true);
  EXPECT_GT(D::ER2CheckinPause(), 0);
  // Half an interval before the pause and 2.9 during it make 3.4 since the last tick. Three ticks
  // are therefore owed, worth 6 to 9 points for the Khon bot.
  Pass(2.9 * Interval());
  rounds_->Poll(Now());
  EXPECT_EQ(D::BotDualRankScore(0), afterOne) << "nothing ticks while the game is away";
  bots_->OnApplicationPause(false);
  EXPECT_GE(D::BotDualRankScore(0), afterOne + 2 * 3);
  EXPECT_LE(D::BotDualRankScore(0), afterOne + 3 * 3);
  // The mark is set back to 0, so the same time away cannot be applied a second time.
  EXPECT_EQ(D::ER2CheckinPause(), 0);
}

TEST_F(RankRulesTest, ARoundWonAtPlaceThreeEndsTheEventAndClearsTheTickets) {
  StartFirstRound();
  IngameItemData ticketed;
  ticketed.ID = "2_1_1";
  ticketed.InstanceID = "t1";
  ticketed.IsHaveItemRank = true;
  data_.gameData->IIDOnBoard = {ticketed};
  data_.gameData->IIDInInventory = {ticketed};
  int shown = 0;
  // The event is static and the handler refers to a local variable, so the id is kept and the
  // handler removed before the test ends.
  const int id = EventRank2RoundManager::OnShowRewardPopup().Add([&](int place) { shown = place; });
  Pass(Round());
  Standing(50, 3);
  // With the ticks stopped, the poll settles the round on exactly the scores set above. The
  // standing comes after the clock has moved and before the poll that reads it.
  bots_->StopTicks();
  rounds_->Poll(Now());
  EventRank2RoundManager::OnShowRewardPopup().Remove(id);
  EXPECT_EQ(rounds_->roundStatus, RoundStatus::Won);
  EXPECT_EQ(shown, 3);
  EXPECT_TRUE(D::DualRankDone());
  // The win is over for the round but not for the reward: the event counts as done and the claim
  // stays open until it is paid.
  EXPECT_TRUE(EventRank2RoundManager::HasPendingWin());
  EXPECT_FALSE(data_.gameData->IIDOnBoard[0].IsHaveItemRank);
  EXPECT_TRUE(data_.gameData->IIDInInventory[0].IsHaveItemRank) << "only the board's tickets are cleared";
}

TEST_F(RankRulesTest, ALostRoundOffersTheNextOnlyWhenAFullRoundFits) {
  // With 0 the time left is exactly one round and the next is offered. With -1 it is one second
  // short and the event ends.
  for (const double spare : {0.0, -1.0}) {
    StartFirstRound();
    // The round ends with `Round() + spare` seconds of the event left.
    const double left = Round() + spare;
    // The start is moved so that the event ends `left` seconds after the running round does: start
    // + Total() = now + Round() + left. The manager holds its own copy of the start, so the next
    // line brings it in line with the store.
    D::SetEventStartTime(Now() + Round() + left - Total());
    rounds_->eventStartTimestamp = D::EventStartTime();
    int offered = 0;
    const int id = EventRank2RoundManager::OnShowStartRoundLayer().Add([&](int round) { offered = round; });
    Pass(Round());
    // Place 4 is the best place that does not win, so the round is lost by the smallest margin.
    Standing(0, 4);
    bots_->StopTicks();
    rounds_->Poll(Now());
    EventRank2RoundManager::OnShowStartRoundLayer().Remove(id);
    if (spare == 0.0) {
      EXPECT_EQ(rounds_->roundStatus, RoundStatus::Lost);
      EXPECT_EQ(offered, 2);
      EXPECT_EQ(D::CurrentRound(), 2);
      EXPECT_TRUE(D::IsWaitingForRoundStart());
      // The offered round starts with a new roster and every score at 0.
      rounds_->StartRoundPressed();
      EXPECT_EQ(rounds_->roundStatus, RoundStatus::InProgress);
      EXPECT_EQ(D::PlayerScore(), 0);
      EXPECT_EQ(D::BotDualRankScore(0), 0);
    } else {
      EXPECT_EQ(rounds_->roundStatus, RoundStatus::EventExpired);
      EXPECT_EQ(offered, 0);
      EXPECT_TRUE(D::DualRankDone());
      EXPECT_EQ(D::CurrentRound(), 1) << "only a waiting round is taken back";
      EXPECT_GT(D::EventEndTime(), 0);
    }
    // The expired event left its done mark, which must go before another event can be started.
    D::SetDualRankDone(false);
  }
}

TEST_F(RankRulesTest, AWaitingRoundThatCanNoLongerFinishEndsTheEvent) {
  rounds_->StartNewEvent();
  // The wait leaves the event one second less than a round needs, so even an immediate start could
  // not finish.
  Pass(Total() - Round() + 1);
  rounds_->Poll(Now());
  EXPECT_EQ(rounds_->roundStatus, RoundStatus::EventExpired);
  // The offered round 1 was never played and is taken back, which leaves 0.
  EXPECT_EQ(D::CurrentRound(), 0);
  const double end = D::EventEndTime();
  Pass(5);
  rounds_->Poll(Now());
  // The expiry is reported once more directly, besides the poll above. The cooldown counts from
  // the stored end moment, so a later report must not move it.
  rounds_->OnEventTimeExpired();
  EXPECT_EQ(D::EventEndTime(), end) << "a second report keeps the end moment";
}

TEST_F(RankRulesTest, EveryRestoreCaseGivesItsStatus) {
  struct Case {
    const char* what;
    // The setup gets the fixture as an argument, so the cases capture nothing. It prepares the
    // store as the last session would have left it, and the launch afterwards has to work out the
    // status.
    std::function<void(RankRulesTest&)> setUp;
    RoundStatus status;
    int round;
  };
  // A waiting first round comes back as Lost with round 1, so that status alone does not mean a
  // round was played. In the cases with a score of 90000 the bots stand at 100000 and 80000. The
  // launch also applies the missed ticks, and the gap of 10000 keeps these from changing a place.
  const std::vector<Case> cases = {
      {"no event", [](RankRulesTest&) {}, RoundStatus::NotStarted, 0},
      {"a first round waits", [](RankRulesTest& t) { t.rounds_->StartNewEvent(); }, RoundStatus::Lost, 1},
      {"a round runs", [](RankRulesTest& t) { t.StartFirstRound(); }, RoundStatus::InProgress, 1},
      {"won, not claimed",
       [](RankRulesTest& t) {
         t.StartFirstRound();
         t.rounds_->OnPlayerWin(1);
       },
       RoundStatus::Won, 1},
      {"won and claimed",
       [](RankRulesTest& t) {
         t.StartFirstRound();
         t.rounds_->OnPlayerWin(1);
         D::SetRewardRankClaimed(true);
         D::SetEventEndTime(Now());
       },
       RoundStatus::EventExpired, 1},
      {"expired in a round, not claimed",
       [](RankRulesTest& t) {
         t.StartFirstRound();
         t.rounds_->OnEventTimeExpired();
       },
       RoundStatus::EventExpired, 1},
      {"the event's time ran out while closed",
       [](RankRulesTest& t) {
         t.StartFirstRound();
         t.Pass(t.Total() + 1);
         t.Standing(0, 4);
       },
       RoundStatus::EventExpired, 1},
      {"the round ended while closed at place 3",
       [](RankRulesTest& t) {
         t.StartFirstRound();
         t.Pass(t.Round() + 1);
         t.Standing(90000, 3);
       },
       RoundStatus::Won, 1},
      {"the round ended while closed at place 4",
       [](RankRulesTest& t) {
         t.StartFirstRound();
         t.Pass(t.Round() + 1);
         t.Standing(90000, 4);
       },
       RoundStatus::Lost, 2},
      {"timestamps missing", [](RankRulesTest&) { D::SetCurrentRound(1); }, RoundStatus::NotStarted, 1},
  };
  for (const auto& c : cases) {
    // The store is emptied before new managers are made, so neither the store nor memory carries
    // anything over from the case before.
    prefs_->DeleteAll();
    Engines();
    c.setUp(*this);
    Relaunch();
    EXPECT_EQ(rounds_->roundStatus, c.status) << c.what;
    EXPECT_EQ(D::CurrentRound(), c.round) << c.what;
  }
}

TEST_F(RankRulesTest, APendingWinIsNeverRestartedAwayAndTheCooldownRestartsTheEvent) {
  StartFirstRound();
  rounds_->OnPlayerWin(2);
  // A round manager that never restored (status NotStarted) still keeps the win.
  Engines();
  // Ten days without a claim are passed here, and the win must still be there.
  Pass(10 * 86400.0);
  EXPECT_TRUE(rounds_->CanShowEventRank2());
  EXPECT_TRUE(EventRank2RoundManager::HasPendingWin());
  EXPECT_EQ(D::CurrentRound(), 1);
  // Claimed: hidden through the cooldown, then a new event waits for its first round.
  rounds_->RestoreEventState();
  ASSERT_EQ(rounds_->roundStatus, RoundStatus::Won);
  // The scores are set to match the win at place 2, so that the claim finds the same place in the
  // standings.
  Standing(100, 2);
  ASSERT_TRUE(rounds_->ClaimReward());
  EXPECT_FALSE(rounds_->CanShowEventRank2());
  // One second before the cooldown ends the event is still hidden, and it is back exactly at the
  // end.
  Pass(ConfigWrapperRankEvent::GetCountdownTime() - 1);
  EXPECT_FALSE(rounds_->CanShowEventRank2());
  Pass(1);
  // This call is more than a question. Nothing else runs after the clock moves, so it is the call
  // itself that clears the old event, starts a new one and asks for the panel to open.
  EXPECT_TRUE(rounds_->CanShowEventRank2());
  EXPECT_TRUE(rounds_->shouldAutoOpenPanel);
  EXPECT_EQ(rounds_->roundStatus, RoundStatus::NotStarted);
  EXPECT_FALSE(D::DualRankDone());
  EXPECT_FALSE(D::RewardRankClaimed());
  EXPECT_TRUE(D::IsWaitingForRoundStart());
  // Below the unlock level nothing shows.
  data_.gameData->Level = ConfigWrapperRankEvent::GetLevelOpenEvent() - 1;
  EXPECT_FALSE(rounds_->CanShowEventRank2());
}

TEST_F(RankRulesTest, MergesOfTicketedItemsScoreTheirLevelsInsideTheWindow) {
  StartFirstRound();
  auto item = [](const char* id, bool ticket) {
    IngameItemData r;
    r.ID = id;
    r.IsHaveItemRank = ticket;
    return r;
  };
  // The level comes from the item table and is checked first, so that the amounts below rest on a
  // known 4.
  const int level4 = data_.GetItemDataBase("2_1_4")->ItemLevel;
  ASSERT_EQ(level4, 4);
  struct Case {
    bool first, second;
    int amount;
  };
  for (const Case c :
       {Case{true, true, 8}, Case{true, false, 4}, Case{false, true, 4}, Case{false, false, 0}}) {
    const int before = D::PlayerScore();
    // Each ticketed source adds its own level: 8 for two tickets, 4 for one on either side and 0
    // for none. The result that is returned must also be the amount added to the stored score.
    EXPECT_EQ(EventRank2TicketSystem::OnMergeItems(item("2_1_4", c.first), item("2_1_4", c.second)),
              c.amount);
    EXPECT_EQ(D::PlayerScore(), before + c.amount);
  }
  // An id that is not in the item table has no level, so it scores nothing even with tickets.
  EXPECT_EQ(EventRank2TicketSystem::OnMergeItems(item("no_such_1", true), item("no_such_1", true)), 0);
  // Tickets are rolled only while a round runs, never for the excluded kinds.
  EXPECT_TRUE(EventRank2TicketSystem::RollTicket(2, 0.f));
  // A roll of 0 passed for kind 2 just above, so here it is the kind that refuses. The next line
  // shows the other side, where a roll of 1 fails for a kind that may have tickets.
  EXPECT_FALSE(EventRank2TicketSystem::RollTicket(204, 0.f));
  EXPECT_FALSE(EventRank2TicketSystem::RollTicket(2, 1.f));
  // Past the event's duration nothing scores, even in a running round.
  D::SetEventStartTime(Now() - Total() - 1);
  EXPECT_FALSE(EventRank2TicketSystem::IsEventRank2Active());
  EXPECT_EQ(EventRank2TicketSystem::OnMergeItems(item("2_1_4", true), item("2_1_4", true)), 0);
  // At exactly the full length the window is still open, while one second later, as tested above,
  // it is closed.
  D::SetEventStartTime(Now() - Total());
  EXPECT_TRUE(EventRank2TicketSystem::IsEventRank2Active()) << "the window's last second still counts";
  // Between rounds the window is open but nothing scores or is ticketed.
  rounds_->OnPlayerLose();
  // The same roll of 0 passed while the round was running, so only the missing round can refuse it
  // now.
  EXPECT_FALSE(EventRank2TicketSystem::RollTicket(2, 0.f));
  EXPECT_EQ(EventRank2TicketSystem::OnMergeItems(item("2_1_4", true), item("2_1_4", true)), 0);
}

TEST_F(RankRulesTest, TheClaimPaysOnceAndAMissingRewardStaysPending) {
  struct Case {
    const char* key;
    const char* value;
    std::function<int(DataController&)> measure;
    // A gain of -1 means that the exact amount depends on the item table. The test then only asks
    // for a positive multiple of 3, the number of items in the reward.
    int gain;
  };
  auto& d = data_;
  const std::vector<Case> cases = {
      {"Coin", "40", [](DataController& x) { return x.Gold(); }, 40},
      {"Gem", "6", [](DataController& x) { return x.Gem(); }, 6},
      {"Energy", "5", [](DataController& x) { return x.Energy(); }, 5},
      {"204_4_2", "3", [](DataController& x) { return x.Gold(); }, -1},  // value item: its coins, three times
      {"205_7_3", "2", [](DataController& x) { return static_cast<int>(x.gameData->ListItemInQueue.size()); },
       2},
      {"no_such_item", "1",
       [](DataController& x) { return static_cast<int>(x.gameData->ListItemInQueue.size()); }, 0},
  };
  for (const auto& c : cases) {
    // The table gets a single row, the reward for place 1, with the key and amount of the case.
    const std::string rows =
        std::string(R"({"rewards":[{"Rewards":[{"Key":")") + c.key + R"(","Value":")" + c.value + R"("}]}]})";
    UseTables({{"item_event_rank2_data", rows}});
    // Without this the claim recorded by the case before would still stand and block the new one.
    prefs_->DeleteAll();
    Engines();
    StartFirstRound();
    rounds_->OnPlayerWin(1);
    Standing(1000, 1);
    d.SetEnergy(0);
    // The player's data is kept from case to case, so only the difference counts. The unknown item
    // has a gain of 0, yet its claim still succeeds and is recorded.
    const int before = c.measure(d);
    ASSERT_TRUE(rounds_->ClaimReward()) << c.key;
    const int gain = c.measure(d) - before;
    if (c.gain >= 0) {
      EXPECT_EQ(gain, c.gain) << c.key;
    } else {
      EXPECT_GT(gain, 0) << c.key;
      EXPECT_EQ(gain % 3, 0) << c.key;
    }
    EXPECT_TRUE(D::RewardRankClaimed());
    EXPECT_GT(D::EventEndTime(), 0) << "the cooldown runs from the claim";
    EXPECT_FALSE(rounds_->ClaimReward()) << "a second claim does nothing";
    // Measured once more after the refused second claim, so a payment made in spite of the refusal
    // would show.
    EXPECT_EQ(c.measure(d) - before, gain);
  }
  // The claim analytics goes out with the claim.
  EXPECT_TRUE(analytics_->Count("event_rank_claim_reward") > 0);
  // Place 2 with a table of one row: nothing to pay, the win stays pending.
  UseTables({{"item_event_rank2_data", R"({"rewards":[{"Rewards":[]}]})"}});
  prefs_->DeleteAll();
  Engines();
  StartFirstRound();
  rounds_->OnPlayerWin(2);
  Standing(1000, 2);
  // Place 2 needs the row with index 1, which a table of one row does not have. The claim is
  // refused before anything is recorded, so a later table can still pay it.
  EXPECT_FALSE(rounds_->ClaimReward());
  EXPECT_FALSE(D::RewardRankClaimed());
  EXPECT_TRUE(EventRank2RoundManager::HasPendingWin());
}

TEST_F(RankRulesTest, AClaimCutShortAfterItsSaveIsFinishedAtTheNextLaunch) {
  StartFirstRound();
  rounds_->OnPlayerWin(1);
  Standing(1000, 1);
  // The built-in reward for place 1 is measured by its coins. The check that the payment is above
  // 0 keeps the final comparison from passing on nothing.
  const int gold = data_.Gold();
  ASSERT_TRUE(rounds_->ClaimReward());
  const int paid = data_.Gold() - gold;
  ASSERT_GT(paid, 0);
  // As if the game died after the save and before the claim reached the store.
  D::SetRewardRankClaimed(false);
  // The claim mark and the end moment are both removed, so the store looks like that of an
  // unclaimed win while the player's data already holds the reward.
  D::SetEventEndTime(0);
  Relaunch();
  // The launch recognises the reward as paid and records the claim without paying again, so the
  // gold at the end is unchanged.
  EXPECT_TRUE(D::RewardRankClaimed());
  EXPECT_EQ(rounds_->roundStatus, RoundStatus::EventExpired);
  EXPECT_FALSE(rounds_->ClaimReward());
  EXPECT_EQ(data_.Gold() - gold, paid);
}

TEST_F(RankRulesTest, TiesAreBrokenTheSameWayForEveryCaller) {
  rounds_->StartNewEvent();
  for (int i = 0; i < D::kBots; ++i) D::SetBotDualRankScore(i, 5);
  D::SetPlayerScore(5);
  const auto rows = D::GetSortedDualRankData();
  // With all scores equal the player comes first and the bots follow in the order of their index,
  // so row i holds bot i - 1.
  EXPECT_EQ(rows[0].typeRanker, TypeRanker::You);
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i].index, static_cast<int>(i) - 1);
  EXPECT_EQ(rounds_->GetPlayerRank(), 1);
  // One point more lifts the last bot above everyone and moves the player to place 2. The rank and
  // the sorted rows must agree on that.
  D::SetBotDualRankScore(18, 6);
  EXPECT_EQ(rounds_->GetPlayerRank(), 2);
  EXPECT_EQ(D::GetSortedDualRankData()[0].index, 18);
}

TEST_F(RankRulesTest, CountdownTextsByStatusAndRemainder) {
  // With no round started there is nothing to count, and the manager gives the same text as after
  // an end.
  EXPECT_EQ(rounds_->GetFormattedRoundTimeRemaining(), "Time's up");
  StartFirstRound();
  Pass(Round() - 90);
  EXPECT_EQ(rounds_->GetFormattedRoundTimeRemaining(), "01:30");
  // Half a second is left, which is cut to "00:00". The text for the end appears only when nothing
  // at all is left.
  Pass(89.5);
  EXPECT_EQ(rounds_->GetFormattedRoundTimeRemaining(), "00:00");
  Pass(0.5);
  EXPECT_EQ(rounds_->GetFormattedRoundTimeRemaining(), "Time's up");
  // Exactly one round has passed since the event began, so the rest of the event is its total less
  // one round. With 9000 seconds left the text would be "02h30m".
  const double left = Total() - Round();
  const long long s = static_cast<long long>(left);
  EXPECT_EQ(rounds_->GetFormattedEventTimeRemaining(), fmt::format("{:02d}h{:02d}m", s / 3600, s / 60 % 60));
  rounds_->roundStartTimestamp = rounds_->eventStartTimestamp = Now() - Total();
  // At the end the event's clock stays at zero and does not change to the words that the round's
  // clock uses.
  EXPECT_EQ(rounds_->GetFormattedEventTimeRemaining(), "00h00m");
}

TEST_F(RankRulesTest, ThePanelsClocksSayWhatTheyCountAndNeverThatTimeIsUpBeforeTheEvent) {
  auto* panel = EventRank2Panel::Spawn();
  ASSERT_NE(panel, nullptr);
  const auto text = [](engine::Ref<engine::ui::Text>& t) { return t.Get()->text; };
  // No event yet: a round's and the league's whole length.
  EXPECT_EQ(text(panel->txtRoundCountdown), "Each round lasts " + rounds_->GetFormattedRoundLength());
  EXPECT_EQ(text(panel->txtEventCountdown), "The league runs " + rounds_->GetFormattedEventLength());
  StartFirstRound();
  Pass(Round() - 90);
  // No frame runs in this test, so the texts are refreshed by hand after each move of the clock.
  panel->UpdateCountdowns();
  EXPECT_EQ(text(panel->txtRoundCountdown), "Round ends in 01:30");
  EXPECT_EQ(text(panel->txtEventCountdown), "League ends in " + rounds_->GetFormattedEventTimeRemaining());
  Pass(90);
  panel->UpdateCountdowns();
  EXPECT_EQ(text(panel->txtRoundCountdown), "Time's up");
}

TEST_F(RankRulesTest, ThePanelKeepsOneRowPerIdentityAndFollowsTheRound) {
  rounds_->StartNewEvent();
  auto* panel = EventRank2Panel::Spawn();
  ASSERT_NE(panel, nullptr);
  // Rows are found by identity, which is the bot's index, or a negative number for the player. The
  // display name plays no part in it.
  auto row = [&](int identity) {
    return panel->contentTransform.Get()->FindChild(identity < 0 ? "Row_You"
                                                                 : "Row_" + std::to_string(identity));
  };
  EXPECT_TRUE(panel->layerStart.Get()->activeSelf()) << "a waiting round offers its start";
  EXPECT_FALSE(panel->btnClaimRewardMain.Get()->activeSelf());
  panel->BTN_Click_StartRoundPlay();
  EXPECT_EQ(rounds_->roundStatus, RoundStatus::InProgress);
  // Two opponents with one display name are still two rows.
  D::SetBotDualRankName(3, "Same 0001");
  D::SetBotDualRankName(4, "Same 0001");
  D::SetBotDualRankScore(4, 9);
  D::SetBotDualRankScore(3, 8);
  panel->UpdateRankingDisplay();
  auto* four = row(4);
  ASSERT_NE(four, nullptr);
  ASSERT_NE(row(3), nullptr);
  // The order is a list of identities from the top. Bot 4 with 9 points stands above bot 3 with 8,
  // although both show the same name.
  EXPECT_EQ(panel->RowOrder()[0], 4);
  EXPECT_EQ(panel->RowOrder()[1], 3);
  EXPECT_EQ(panel->contentTransform.Get()->ChildCount(), EventRank2Panel::kRows);
  // The player overtakes: the same row objects move.
  D::SetPlayerScore(20);
  panel->UpdateRankingDisplay();
  EXPECT_EQ(panel->RowOrder()[0], -1);
  // The same pointer as before proves that the row was moved and not built again. The unchanged
  // child count shows that no old row was left behind.
  EXPECT_EQ(row(4), four);
  EXPECT_EQ(panel->contentTransform.Get()->ChildCount(), EventRank2Panel::kRows);
  // A won round offers its claim, which pays once.
  rounds_->OnPlayerWin(1);
  // The win reaches the open panel through the manager's event, with no call on the panel itself.
  EXPECT_EQ(panel->playerRank, 1) << "the win opens the reward popup";
  // The button is refreshed by hand before each look at it: it shows for an unpaid win and hides
  // once the claim is recorded.
  panel->UpdateClaimRewardButton();
  EXPECT_TRUE(panel->btnClaimRewardMain.Get()->activeSelf());
  const int gems = data_.Gem();
  panel->OnClickClaimReward();
  EXPECT_TRUE(D::RewardRankClaimed());
  EXPECT_GT(data_.Gem(), gems);
  panel->UpdateClaimRewardButton();
  EXPECT_FALSE(panel->btnClaimRewardMain.Get()->activeSelf());
  panel->OnClickClose();
  // Closing takes some frames before the panel is gone, so the instance is checked only after they
  // have run.
  app_->RunFrames(40);
  EXPECT_EQ(EventRank2Panel::Instance(), nullptr);
}

}  // namespace
}  // namespace mk
