#include <gtest/gtest.h>

#include "AnalyticsTestSupport.h"
#include "sdk/analytics/VantorLogs.h"

namespace vantor {
namespace {

using std::chrono::seconds;

class WireAndQuitTest : public AnalyticsFixture {
 protected:
  // The launch's A/B fetch, one batch and one session upload, each sent once.
  void SendOneOfEachKind() {
    VantorConfig::Install();
    VantorMain::Init();
    PlayTimeCheckService::Init();
    VEventLog("e", std::nullopt, std::nullopt).Send();
    ASSERT_TRUE(RunUntil([&] { return server_.Count(kAbPath) == 1 && server_.Count(kBatchPath) == 1; }));
    app_->SetPaused(true);  // the stop sends the session record
    ASSERT_TRUE(RunUntil([&] { return server_.Count(kSinglePath) == 1; }));
  }
};

TEST_F(WireAndQuitTest, EveryRequestCarriesExactlyItsOwnHeaders) {
  SendOneOfEachKind();
  PlayTimeCheckService::WaitForSends();
  for (const char* path : {kAbPath, kBatchPath, kSinglePath}) {
    SCOPED_TRACE(path);
    const auto request = server_.Requests(path).at(0);
    std::vector<std::string> names;
    for (const auto& [name, value] : request.headers) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Connection", "Content-Length", "Content-Type", "Host"}));
    EXPECT_EQ(request.headers.at("Connection"), "keep-alive");
    EXPECT_EQ(request.headers.at("Content-Type"), "application/json; charset=utf-8");
  }
}

// The quit of the application: the stop has written everything, then what is
// still out is abandoned.
TEST_F(WireAndQuitTest, AtQuitHeldRequestsOfEveryKindEndWithinSecondsAndTheRecordsStayStored) {
  for (const char* path : {kAbPath, kBatchPath, kSinglePath}) server_.Hold(path);
  SendOneOfEachKind();
  const auto flushes = LogSendService::Instance().FlushCount();  // the batch's flight has not ended
  ASSERT_TRUE(VDataPool::Instance().SaveData());

  const auto quit = std::chrono::steady_clock::now();
  engine::HttpClient::AbandonTransfersAfter(std::chrono::milliseconds(100));
  PlayTimeCheckService::WaitForSends();
  ASSERT_TRUE(RunUntil([&] {
    return VantorConfig::UpdateFromNet() == ExecState::Failed &&
           LogSendService::Instance().FlushCount() > flushes;
  }));
  EXPECT_LT(std::chrono::steady_clock::now() - quit, seconds(5));
  const auto stored = VDataPool::Instance().GetOrDefault<Json>(LogSendService::CachedRequestList, nullptr);
  ASSERT_TRUE(stored.is_array());
  EXPECT_EQ(stored.size(), 1u);
}

}  // namespace
}  // namespace vantor
