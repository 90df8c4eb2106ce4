#include <gtest/gtest.h>

#include <set>

#include "AnalyticsTestSupport.h"
#include "sdk/analytics/VantorLogs.h"
#include "sdk/core/VTime.h"

namespace vantor {
namespace {

using nlohmann::json;
using std::chrono::hours;
using std::chrono::seconds;

class PlayTimeRetentionTest : public AnalyticsFixture {
 protected:
  void Stop() {
    app_->SetPaused(true);
    PlayTimeCheckService::WaitForSends();
  }
  void Continue() { app_->SetPaused(false); }
  std::vector<json> SessionRecords() const {
    std::vector<json> records;
    for (const auto& request : server_.Requests(kSinglePath)) {
      const json envelope = json::parse(request.body);
      EXPECT_EQ(envelope["event"], "v_sdk_session_data");
      records.push_back(json::parse(envelope["data"].get<std::string>()));
    }
    return records;
  }
  // A launch later on the local calendar, with the SDK's start-up run to its end.
  void LaunchDaysLater(int days) {
    Shutdown(true);
    Advance(hours(24 * days));
    Launch();
    StartServices();
  }
  void StartServices() {
    RetentionCheckService::Init();
    VantorMain::Init();
    ASSERT_TRUE(RunUntil([] { return VantorMain::InitState() == ExecState::Succeed; }));
  }
  // Retention records of this launch that reached the upload queue or the server.
  // Waits for `expected` new ones; with none expected nothing was scheduled to wait for.
  std::vector<json> RetentionRecords(std::size_t expected) {
    RunUntil([&] { return AllRetentionRecords().size() >= seen_ + expected; });
    const auto found = AllRetentionRecords();
    std::vector<json> fresh(found.begin() + static_cast<std::ptrdiff_t>(seen_), found.end());
    seen_ = found.size();
    return fresh;
  }
  // Each record once, also while a flight has it both on the server and still in the queue.
  std::vector<json> AllRetentionRecords() {
    std::vector<json> found;
    std::set<std::string> ids;
    const auto add = [&](const json& record) {
      if (record.contains("localDate") && ids.insert(record["uuid"].get<std::string>()).second)
        found.push_back(record);
    };
    for (const auto& record : BatchRecords()) add(record);
    for (const auto& log : LogSendService::Instance().Queued())
      add(json::parse(ToJsonText(log->ToDictionary())));
    return found;
  }
  std::size_t seen_ = 0;
};

TEST_F(PlayTimeRetentionTest, EachStopSendsOneSessionRecordWithTheStretchAndTheRunningTotal) {
  PlayTimeCheckService::Init();
  Advance(seconds(30));
  Stop();
  Advance(seconds(600));  // the time in the background does not count
  Continue();
  Advance(seconds(20));
  VEventLog mid("mid", std::nullopt, std::nullopt);
  EXPECT_EQ(mid.sessionsSum, 50);
  Advance(seconds(25));
  Stop();
  const auto records = SessionRecords();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["sessionTime"], 30);
  EXPECT_EQ(records[0]["modeTotalTime"], 30);
  EXPECT_EQ(records[0]["gameMode$"], "USER_TOTAL_TIME");
  EXPECT_EQ(records[1]["sessionTime"], 45);
  EXPECT_EQ(records[1]["modeTotalTime"], 75);
  EXPECT_EQ(records[1]["sessionsSum"], 75);
  EXPECT_EQ(VDataPool::Instance().GetOrDefault<std::int64_t>(PlayTimeCheckService::kTotalKey, 0), 75);
  EXPECT_TRUE(LogSendService::Instance().Queued().empty());  // never queued
}

TEST_F(PlayTimeRetentionTest, AStopWhileOfflineLosesTheRecordButNotTheSeconds) {
  UseSettings(false);
  PlayTimeCheckService::Init();
  Advance(seconds(12));
  Stop();
  EXPECT_EQ(server_.Count(kSinglePath), 0u);
  EXPECT_EQ(VDataPool::Instance().GetOrDefault<std::int64_t>(PlayTimeCheckService::kTotalKey, 0), 12);
}

TEST_F(PlayTimeRetentionTest, BeforeTheServiceStartsTheCurrentSessionCountsZero) {
  // A monotonic clock far from its origin, as on a machine up for a long time.
  monotonicNanos_ = 4'000'000'000'000'000;
  EXPECT_EQ(PlayTimeCheckService::CurrentSessionTime(), 0);
  EXPECT_EQ(VEventLog("early", std::nullopt, std::nullopt).sessionsSum, 0);
  PlayTimeCheckService::Init();
  Advance(seconds(7));
  EXPECT_EQ(PlayTimeCheckService::CurrentSessionTime(), 7);
}

TEST_F(PlayTimeRetentionTest, SessionTimeFollowsTheMonotonicClockAndIsNeverNegative) {
  PlayTimeCheckService::Init();
  Advance(seconds(10));
  clock_.clock().Advance(-hours(3));  // the wall clock is set back
  EXPECT_EQ(PlayTimeCheckService::CurrentSessionTime(), 10);
  monotonicNanos_ -= 60'000'000'000;  // a source that goes back never gives a negative stretch
  EXPECT_EQ(PlayTimeCheckService::CurrentSessionTime(), 0);
  Stop();
  ASSERT_EQ(SessionRecords().size(), 1u);
  EXPECT_EQ(SessionRecords()[0]["sessionTime"], 0);
}

TEST_F(PlayTimeRetentionTest, OneRetentionRecordPerNewLocalDay) {
  StartServices();
  auto records = RetentionRecords(1);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["retentionDay$"], 0);
  EXPECT_EQ(records[0]["localDate"], "2026-12-27");
  EXPECT_EQ(VPlayerInfoRepo::ActiveDays(), 1);
  EXPECT_TRUE(VDataPool::Instance().HasKey(RetentionCheckService::LatestLoginDateKey));

  LaunchDaysLater(0);  // same day
  EXPECT_TRUE(RetentionRecords(0).empty());
  EXPECT_EQ(VPlayerInfoRepo::ActiveDays(), 1);

  LaunchDaysLater(1);
  records = RetentionRecords(1);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["retentionDay$"], 1);
  EXPECT_EQ(records[0]["localDate"], "2026-12-27");
  EXPECT_EQ(records[0]["activeDays"], 2);

  LaunchDaysLater(3);
  records = RetentionRecords(1);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["retentionDay$"], 4);
  EXPECT_EQ(VPlayerInfoRepo::ActiveDays(), 3);
}

}  // namespace
}  // namespace vantor
