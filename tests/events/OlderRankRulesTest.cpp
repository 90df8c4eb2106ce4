// The dormant older rank event's rules, run with its gate opened by hand:
// opponents' gains by the player's score, the catch-up at launch, the result,
// the one claim and the retry; and the developer actions of both rank events,
// which a device that is not a test device never runs.

#include <gtest/gtest.h>

#include <set>

#include "core/store/StoreFixture.h"
#include "events/common/EventProgressStore.h"
#include "events/rank/DataWrapperRankEvent.h"
#include "events/rank/RankEventServices.h"
#include "events/rank/RankHud.h"

namespace mk {
namespace {

using R = EventRankDataController;

class OlderRankRulesTest : public testing::StoreFixture {
 public:
  OlderRankRulesTest() : data_(Loaded()) { data_.gameData->Level = 6; }
  void Open() {
    EventRankController::SetPackLifeTimeAndTimeStamp();
    R::SetupDataFirstTime();
  }
  void Pass(double seconds) {
    clock_.Advance(std::chrono::milliseconds(static_cast<long long>(seconds * 1000)));
  }
  int Bot(int i) { return prefs_->GetInt("er_bot_dual_rank_score_" + std::to_string(i)); }
  DataController& data_;
};

TEST_F(OlderRankRulesTest, TheGateStaysClosedAndNothingRunsBehindIt) {
  EXPECT_FALSE(EventRankController::CanDisPlayPackAfterOpen());
  prefs_->SetString("er_dual_rank_time_stamp", std::to_string(Now()));
  Pass(3 * R::kTickSeconds);
  EXPECT_EQ(R::Poll(), 0);
  EXPECT_EQ(R::CongDiemWhenLogin(), 0);
  EXPECT_FALSE(R::ClaimReward());
  EXPECT_FALSE(EventRankController::DebugAddPoints());
  EXPECT_EQ(prefs_->GetInt("er_player_score"), 0);
}

TEST_F(OlderRankRulesTest, OpponentsGainByThePlayersScore) {
  struct Case {
    int player, lo, hi;
  };
  for (const Case c : {Case{0, 1, 3}, Case{20, 1, 3}, Case{21, 4, 6}, Case{50, 4, 6}, Case{51, 8, 12}}) {
    Open();
    prefs_->SetInt("er_player_score", c.player);
    R::CongDiem();
    for (int i = 0; i < R::kBots; ++i) {
      EXPECT_GE(Bot(i), c.lo) << c.player;
      EXPECT_LE(Bot(i), c.hi) << c.player;
    }
  }
  // Four different first names, each with four digits.
  std::set<std::string> firsts;
  for (const auto& row : R::ArrangeDualRank()) {
    if (row.typeRanker == TypeRanker::You) continue;
    const auto blank = row.name.find(' ');
    ASSERT_NE(blank, std::string::npos);
    firsts.insert(row.name.substr(0, blank));
    EXPECT_EQ(row.name.size() - blank - 1, 4u);
  }
  EXPECT_EQ(firsts.size(), 4u);
}

TEST_F(OlderRankRulesTest, TheCatchUpAtLaunchCountsWholeTicksUpToTheRoundsEnd) {
  struct Case {
    const char* what;
    double started, lastTick;  // seconds before now
    int ticks;
  };
  const std::vector<Case> cases = {
      {"50 minutes since the last tick, 20 before the end", 2400, 3000, 16},
      // Three ticks' time was left; the third falls on the round's end itself and counts.
      {"2 hours away from a round with 9 minutes left", 7200 + 3600 - 540, 7200, 3},
      {"less than a tick", 600, 100, 0},
  };
  for (const auto& c : cases) {
    Open();
    EventProgressStore::SetDouble("er_dual_rank_time_stamp", Now() - c.started);
    EventProgressStore::SetDouble("er_dual_rank_checkin_last_time", Now() - c.lastTick);
    EXPECT_EQ(R::CongDiemWhenLogin(), c.ticks) << c.what;
  }
}

TEST_F(OlderRankRulesTest, ARoundRunningThroughTicksOnItsEndToo) {
  struct Case {
    const char* what;
    double frameEvery;  // seconds between the frames that poll the round
  };
  const int perRound = static_cast<int>(R::kRoundSeconds / R::kTickSeconds);
  for (const Case c : {Case{"a frame every tick", R::kTickSeconds}, Case{"a frame every second", 1.0},
                       Case{"one frame two hours on", 7200.0}}) {
    Open();
    int ticks = 0;
    for (double t = 0; t < R::kRoundSeconds + 5 * R::kTickSeconds; t += c.frameEvery) {
      Pass(c.frameEvery);
      ticks += R::Poll();
    }
    EXPECT_EQ(ticks, perRound) << c.what;
  }
}

TEST_F(OlderRankRulesTest, TheFirstTwoPlacesClaimOnceAndARetryStartsAfresh) {
  Open();
  const int gems = data_.Gem();
  prefs_->SetInt("er_player_score", 10000);
  EXPECT_FALSE(R::ClaimReward()) << "not before the round's end";
  Pass(R::kRoundSeconds);
  R::Poll();
  EXPECT_EQ(prefs_->GetInt("er_dual_rank_done"), 1);
  EXPECT_EQ(R::PlayerPlace(), 1);
  ASSERT_TRUE(R::ClaimReward());
  EXPECT_GT(data_.Gem(), gems);
  const int paid = data_.Gem();
  EXPECT_FALSE(R::ClaimReward());
  EXPECT_EQ(data_.Gem(), paid);
  // The retry clears the claim and the round's end together.
  R::Retry();
  EXPECT_EQ(prefs_->GetInt("er_reward_rank_claimed"), 0);
  EXPECT_EQ(prefs_->GetInt("er_dual_rank_done"), 0);
  EXPECT_FALSE(R::RoundEnded());
  // Third place of an ended round pays nothing.
  Pass(R::kRoundSeconds);
  for (int i = 0; i < 2; ++i) prefs_->SetInt("er_bot_dual_rank_score_" + std::to_string(i), 50);
  prefs_->SetInt("er_player_score", 10);
  EXPECT_EQ(R::PlayerPlace(), 3);
  EXPECT_FALSE(R::ClaimReward());
}

TEST_F(OlderRankRulesTest, TheLifetimeClosesTheGate) {
  Open();
  Pass(R::LifeTime() - 1);
  EXPECT_FALSE(EventRankController::CheckLifeTime());
  Pass(1);
  EXPECT_TRUE(EventRankController::CheckLifeTime());
  EXPECT_EQ(prefs_->GetInt("er_after_open"), 2);
  EXPECT_FALSE(EventRankController::CanDisPlayPackAfterOpen());
}

TEST_F(OlderRankRulesTest, DeveloperActionsRunOnlyOnATestDevice) {
  DataWrapperRankEvent::SetPlayerScore(5);
  DataWrapperRankEvent::SetCurrentRound(2);
  EXPECT_FALSE(EventRank2IntegrationHelper::DebugAddPoints());
  EXPECT_FALSE(EventRank2IntegrationHelper::DebugResetEvent());
  EXPECT_FALSE(EventRank2IntegrationHelper::DebugStartNewEvent());
  EXPECT_EQ(DataWrapperRankEvent::PlayerScore(), 5);
  EXPECT_EQ(DataWrapperRankEvent::CurrentRound(), 2);
}

}  // namespace
}  // namespace mk
