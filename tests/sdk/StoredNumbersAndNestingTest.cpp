// Values the SDK reads back from its own store file, which anyone with the
// device can change: a deep text and a huge stored number.

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "SdkTestSupport.h"
#include "analytics/AnalyticsTestSupport.h"
#include "sdk/analytics/PlayTimeCheckService.h"
#include "sdk/core/JsonUtil.h"
#include "sdk/core/VDataPool.h"
#include "sdk/core/VFile.h"
#include "sdk/core/VantorConfigRepo.h"

namespace vantor {
namespace {

std::string Deep(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST(SdkJsonTest, DeepTextsAndNumbersBeyondADoubleDoNotParse) {
  EXPECT_TRUE(JsonUtil::Parse(Deep(64)));
  EXPECT_FALSE(JsonUtil::Parse(Deep(65)));
  EXPECT_FALSE(JsonUtil::Parse(R"({"a":)" + Deep(200000) + "}"));
  EXPECT_FALSE(JsonUtil::Parse(R"({"a":1e400})"));
  EXPECT_FALSE(JsonUtil::FromJson<Json>(Deep(200000)));
}

TEST(SdkJsonTest, AStoredConfigurationNestedDeepReadsAsNone) {
  SdkDataFolder folder;
  {
    // The store file as another program could leave it: the value's text is deep.
    Json values = Json::object();
    values[VConfigRepo::kStoreKey] = R"({"configs":{"k":)" + Deep(200000) + "}}";
    VFile file(VDataPool::DataFilePath);
    ASSERT_TRUE(file.Save(JsonUtil::DumpAscii(values)));
  }
  VDataPool pool;
  EXPECT_EQ(pool.Count(), 1u);
  EXPECT_TRUE(pool.GetOrDefault<Json>(VConfigRepo::kStoreKey, Json(nullptr)).is_null());
}

class StoredPlayTimeTest : public AnalyticsFixture {
 protected:
  std::int64_t SumAfterThirtySeconds(std::int64_t stored) {
    VDataPool::Instance().Save(PlayTimeCheckService::kTotalKey, stored);
    PlayTimeCheckService::Init();
    Advance(std::chrono::seconds(30));
    return PlayTimeCheckService::SessionsSum();
  }
};

TEST_F(StoredPlayTimeTest, AHugeStoredTotalSaturatesInsteadOfOverflowing) {
  EXPECT_EQ(SumAfterThirtySeconds(std::numeric_limits<std::int64_t>::max()),
            std::numeric_limits<std::int64_t>::max());
}

TEST_F(StoredPlayTimeTest, ANegativeStoredTotalCountsAsNone) { EXPECT_EQ(SumAfterThirtySeconds(-50), 30); }

}  // namespace
}  // namespace vantor
