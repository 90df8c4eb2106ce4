/*
 * Follows analytics records from the game's log calls through the bridge and the SDK to a local
 * ingest server, and checks what arrives there. Records logged before Connect wait in the static
 * queue and are handed over when the bridge connects; later ones need no waiting. Fields are
 * compared after parsing, except where the written form of a number matters, which is looked up in
 * the raw request body.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/analytics/VantorAnalyticController.h"
#include "core/analytics/VantorSdkBridge.h"
#include "sdk/analytics/AnalyticsTestSupport.h"

namespace mk {
namespace {

using nlohmann::json;

// The headless game's SDK over a local ingest server.
class VantorSdkBridgeTest : public vantor::AnalyticsFixture {
 protected:
  // The queue is static and shared with other tests in the same program, so it is emptied on both
  // sides of each test.
  VantorSdkBridgeTest() { VantorRecordQueue::Reset(); }
  ~VantorSdkBridgeTest() override { VantorRecordQueue::Reset(); }

  // Waits for at least count records and returns all that arrived. It can return more, or fewer if
  // the wait ends early, so callers assert the exact size before indexing.
  std::vector<json> Uploaded(std::size_t count) {
    RunUntil([&] { return BatchRecords().size() >= count; });
    return BatchRecords();
  }
};

TEST_F(VantorSdkBridgeTest, ALevelRecordOfTheGameReachesTheIngestServer) {
  VantorAnalyticController::LevelLog(12);
  EXPECT_EQ(VantorRecordQueue::Pending().size(), 1u);  // waits until the SDK can take it
  VantorSdkBridge::Connect();
  EXPECT_TRUE(VantorRecordQueue::Pending().empty());
  const auto records = Uploaded(1);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["currentLevel$"], 12);
  EXPECT_EQ(records[0]["difficulty$"], "normal");
  EXPECT_EQ(records[0]["status$"], "Pass");
  EXPECT_EQ(records[0]["wave"], 0);
  EXPECT_EQ(records[0]["level$"], 12);
  // The batch body is an array whose elements are strings that hold JSON themselves, so the first
  // element has to be parsed a second time to reach the envelope.
  const json envelope =
      json::parse(json::parse(server_.Requests(vantor::kBatchPath)[0].body)[0].get<std::string>());
  EXPECT_EQ(envelope["event"], "v_sdk_level_data");
  EXPECT_EQ(envelope["packageName"], "com.marigold.kitchen");
}

TEST_F(VantorSdkBridgeTest, ResourceAdAndPurchaseRecordsKeepTheirFields) {
  VantorSdkBridge::Connect();
  VantorAnalyticController::ResourceLog(4, vantor::FlowType::Sink, "currency", "shop_box", "Gem", 25);
  VantorImpressionTracking::LogImpression(vantor::AdType::Reward, "Ad_ShopBox", "exact", "de", 0.00002, "net",
                                          "med");
  VantorAnalyticController::InAppLog("pack_small", "EUR", 4.99, "tx-1", "token-1", "shop");
  const auto records = Uploaded(3);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0]["flowType$"], "Sink");
  EXPECT_EQ(records[0]["currency$"], "Gem");
  EXPECT_EQ(records[0]["itemId"], "shop_box");
  EXPECT_EQ(records[0]["amount"], 25);
  EXPECT_EQ(records[0]["currentLevel"], 4);
  EXPECT_EQ(records[1]["type$"], "Reward");
  EXPECT_EQ(records[1]["adWhere$"], "Ad_ShopBox");
  EXPECT_EQ(records[1]["typeCount"], 1);
  EXPECT_EQ(records[2]["productId$"], "pack_small");
  EXPECT_EQ(records[2]["isoCurrencyCode"], "EUR");
  EXPECT_EQ(records[2]["purchaseToken"], "token-1");
  EXPECT_FALSE(records[2].contains("purchaseMethod"));
  const std::string body = server_.Requests(vantor::kBatchPath).back().body;
  // Parsing would lose how a number was written, so the raw body is searched: 0.00002 has to
  // appear as 2E-05. A record is a string inside an envelope that is a string again, so each quote
  // carries three backslashes.
  EXPECT_NE(body.find(R"(\\\"localizedPrice\\\":4.99)"), std::string::npos);
  EXPECT_NE(body.find(R"(\\\"adRev\\\":2E-05)"), std::string::npos);
}

TEST_F(VantorSdkBridgeTest, AmountsThatAreNoNumberOrBelowZeroAreSentAsZero) {
  VantorSdkBridge::Connect();
  // Each call carries one amount that cannot be sent as it is: -5, not a number, and -1. The
  // records are still sent, with 0 in place of the amount.
  VantorAnalyticController::ResourceLog(-2, vantor::FlowType::Source, "currency", "gift", "Coin", -5);
  VantorImpressionTracking::LogImpression(vantor::AdType::Interstitial, "Ad_Gem", "exact", "de", std::nan(""),
                                          "net", "med");
  VantorAnalyticController::InAppLog("pack_small", "", -1, "tx-2", "", "shop");
  const auto records = Uploaded(3);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0]["amount"], 0);
  EXPECT_EQ(records[1]["adRev"], 0);
  // An empty currency becomes USD, whereas an empty purchase token is left out of the record
  // altogether.
  EXPECT_EQ(records[2]["isoCurrencyCode"], "USD");
  EXPECT_FALSE(records[2].contains("purchaseToken"));
  // The zero price has to be written as 0.0. A parsed comparison with 0 would accept a plain 0 as
  // well.
  EXPECT_NE(server_.Requests(vantor::kBatchPath).back().body.find(R"(\\\"localizedPrice\\\":0.0)"),
            std::string::npos);
}

}  // namespace
}  // namespace mk
