/*
 * Pins the text form of analytics records and the counters behind them. Constructing a record
 * already fills it in and takes its apiId, and counts a purchase or an ad; Send() then queues it,
 * and the tests read it back through Queued() as text or parsed JSON. The fixture gives each test
 * its own store, a fixed clock and fixed device facts, so expected values are exact and counts
 * start afresh. Within one test the records build on each other, so the order of statements
 * matters.
 */
#include <gtest/gtest.h>

#include <regex>

#include "AnalyticsTestSupport.h"
#include "sdk/analytics/LogValue.h"
#include "sdk/analytics/MessageDecorator.h"
#include "sdk/analytics/VantorLogs.h"
#include "sdk/core/VTime.h"
#include "support/LogCapture.h"

namespace vantor {
namespace {

using nlohmann::json;

class AnalyticsRecordTest : public AnalyticsFixture {
 protected:
  // The records queued for upload, as they will be written.
  std::vector<std::shared_ptr<const PlainLog>> Queued() { return LogSendService::Instance().Queued(); }
  // The text keeps key order and number forms. Parsing sorts the keys and turns 2E-05 into a plain
  // number, so checks on order or digits must use this and not Wire().
  static std::string WireText(const IDataLog& log) { return ToJsonText(log.ToDictionary()); }
  static json Wire(const IDataLog& log) { return json::parse(WireText(log)); }
  static std::vector<std::string> Keys(const IDataLog& log) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : log.ToDictionary()) keys.push_back(key);
    return keys;
  }
};

TEST(AnalyticsNumberFormat, DoublesFloatsAndDecimalsKeepTheirWireForms) {
  // Whole values gain ".0", and very small or large ones switch to an exponent of at least two
  // digits: 0.0001 stays as it is, while 0.00002 becomes 2E-05 and 1e15 becomes 1E+15.
  const std::vector<std::pair<double, std::string>> doubles = {
      {0.0, "0.0"},         {5.0, "5.0"},        {4.99, "4.99"}, {0.00002, "2E-05"},       {0.0001, "0.0001"},
      {0.00012, "0.00012"}, {1.5e-7, "1.5E-07"}, {-0.5, "-0.5"}, {123456.25, "123456.25"}, {1e15, "1E+15"},
      {0.1, "0.1"},         {100.0, "100.0"},
  };
  for (const auto& [value, text] : doubles) EXPECT_EQ(FormatDouble(value), text) << value;
  EXPECT_EQ(FormatFloat(96.f), "96.0");
  EXPECT_EQ(FormatFloat(0.1f), "0.1");  // the float's own shortest form, not 0.10000000149011612

  // Unlike a double, a Decimal keeps the digits it was given: "4.90" does not shrink to 4.9. Only
  // whole numbers gain a ".0".
  const std::vector<std::pair<std::string, std::string>> decimals = {
      {"0", "0.0"}, {"5", "5.0"}, {"4.99", "4.99"}, {"4.90", "4.90"}, {"-1", "-1.0"}, {"0.05", "0.05"}};
  for (const auto& [text, wire] : decimals) EXPECT_EQ(Decimal::Parse(text)->ToString(), wire) << text;
  EXPECT_EQ(Decimal::FromDouble(4.99).ToString(), "4.99");
  EXPECT_EQ(Decimal::FromDouble(0.0).ToString(), "0.0");
  EXPECT_FALSE(Decimal::Parse("4,99"));

  // Valid UTF-8 passes through unescaped. In the malformed texts each bad byte becomes its own
  // replacement character: three in "bad", two for the cut-off sequence at the end. The literals
  // are split before "end" because the hex escape would otherwise swallow the "e".
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"plain", R"("plain")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"line\nbreak\t\x01", R"("line\nbreak\t\u0001")"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8d\xb3", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8d\xb3\""},
      {"bad\xff\xc0\x80"
       "end",
       "\"bad\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"
       "end\""},
      {"cut\xe2\x82", "\"cut\xef\xbf\xbd\xef\xbf\xbd\""},
  };
  for (const auto& [text, quoted] : texts) EXPECT_EQ(QuoteJson(text), quoted);
  EXPECT_FALSE(Decimal::Parse(""));
}

TEST(AnalyticsMessageDecorator, PutFailsOnDuplicatesAndThePutIfFormsKeepTheFirstValue) {
  LogDictionary map;
  MessageDecorator::Put(map, "a", std::int64_t{1});
  EXPECT_THROW(MessageDecorator::Put(map, "a", std::int64_t{2}), std::invalid_argument);
  MessageDecorator::PutIfAbsent(map, "a", std::int64_t{3});
  // Three ways to treat null: PutIfNotNull and PutIfAbsentAndNotNull skip it, so "n" and "y" are
  // missing, while PutIfAbsent stores it, so "z" is written as null. "a" keeps 1 after the failed
  // Put and the PutIfAbsent.
  MessageDecorator::PutIfNotNull(map, "n", nullptr);
  MessageDecorator::PutIfAbsent(map, "z", nullptr);
  MessageDecorator::PutIfAbsentAndNotNull(map, "y", nullptr);
  EXPECT_EQ(ToJsonText(map), R"({"a":1,"z":null})");
  EXPECT_EQ(MessageDecorator::AsSortKey("level"), "level$");
  EXPECT_EQ(MessageDecorator::AsDistKey("accountId"), "accountId$$");
}

TEST_F(AnalyticsRecordTest, TheGameLevelRecordHasItsKeysInOrderWithTheirMarksAndValues) {
  // The wave is given as 0, not left empty, so the record carries "wave":0. Passing level 12 also
  // lifts the player's own level$ to 12 in the same record.
  VLevelLog(12, "normal", LevelStatus::Pass, LogDuration(0), 0).Send();
  ASSERT_EQ(Queued().size(), 1u);
  const auto& record = *Queued()[0];
  std::string text = WireText(record);
  const json parsed = json::parse(text);
  const std::string uuid = parsed["uuid"];
  const std::string sessionUid = parsed["sessionUid"];
  // The version 4 form: the third group starts with 4 and the fourth with 8, 9, a or b.
  EXPECT_TRUE(std::regex_match(
      uuid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
  EXPECT_NE(uuid, sessionUid);
  // Both ids differ from run to run, so placeholders stand in for them before the exact
  // comparison. Everything else follows from the fixed clock and device facts.
  text = std::regex_replace(text, std::regex(uuid), "UUID");
  text = std::regex_replace(text, std::regex(sessionUid), "SESSION");
  EXPECT_EQ(
      text,
      R"({"currentLevel$":12,"difficulty$":"normal","status$":"Pass","duration":0,"failCount":0,"playCount":0,)"
      R"("wave":0,"appVersion$":"0.1.0","retentionDay$":0,"level$":12,"sessionId":1,"sessionUid":"SESSION",)"
      R"("inAppCount":0,"adCount":0,"interAdCount":0,"rewardAdCount":0,"uuid":"UUID","inAppLtv":0.0,)"
      R"("maxInApp":0.0,"ltvIsoCurrencyCode":"unknown","sessionsSum":0,"activeDays":0,"apiId":0,)"
      R"("accountId$$":"android-id-1234","installVersion$":"0.1.0","installDay$":"2026-12-27",)"
      R"("deviceId":"android-id-1234","deviceOs":"linux 6.1","deviceName":"test-box","deviceModel":"pc",)"
      R"("screenWidth":540,"screenHeight":960,"screenDpi":96.0,"deviceGpu":"gpu","deviceCpu":"cpu",)"
      R"("ram":8192,"language":"English","idFv":null})");
  EXPECT_EQ(record.CreatedTime(), VTime::CurrentTimeMillis());
  EXPECT_EQ(record.Event(), "v_sdk_level_data");
}

TEST_F(AnalyticsRecordTest, NullMembersAreLeftOutOnlyWhereTheFieldSaysSo) {
  VResourceLog log(FlowType::Sink, "coin", std::nullopt, "shop", 5, std::nullopt);
  // Emptied on purpose to show both treatments: abTestingValue disappears from the record, while
  // ltvIsoCurrencyCode stays as a key with a null value.
  log.abTestingValue.reset();
  log.ltvIsoCurrencyCode.reset();
  const auto keys = Keys(log);
  const auto has = [&keys](const char* key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
  };
  // Looked up with and without the "$" mark, so that the key cannot slip through under its other
  // form.
  EXPECT_FALSE(has("abTestingValue$"));
  EXPECT_FALSE(has("abTestingValue"));
  EXPECT_FALSE(has("currentLevel"));
  EXPECT_FALSE(has("adLtv"));
  EXPECT_FALSE(has("advertisingId"));
  EXPECT_FALSE(has("firstIapDay"));
  EXPECT_FALSE(has("firstIapLevel"));
  const json wire = Wire(log);
  EXPECT_TRUE(wire["ltvIsoCurrencyCode"].is_null());
  EXPECT_TRUE(wire["currency$"].is_null());
  EXPECT_EQ(wire["flowType$"], "Sink");
  EXPECT_TRUE(wire.contains("idFv"));
}

TEST_F(AnalyticsRecordTest, TheFirstPurchaseAddsItsDayAndLevel) {
  // The record includes its own purchase: the count is 1 and both totals are 4.99. No level has
  // been passed yet, so firstIapLevel is 0.
  VInAppLog(std::string("pack_1"), *Decimal::Parse("4.99"), std::string("EUR"), std::string("shop"),
            std::string("t-1"), std::nullopt, 3, std::nullopt)
      .Send();
  const json wire = Wire(*Queued()[0]);
  EXPECT_EQ(wire["firstIapDay"], "2026-12-27");
  EXPECT_EQ(wire["firstIapLevel"], 0);
  EXPECT_EQ(wire["inAppCount"], 1);
  // Searched in the text, since a parsed number would no longer show how its digits were written.
  EXPECT_EQ(WireText(*Queued()[0]).find(R"("localizedPrice":4.99)") != std::string::npos, true);
  EXPECT_EQ(WireText(*Queued()[0]).find(R"("inAppLtv":4.99,"maxInApp":4.99,"ltvIsoCurrencyCode":"EUR")") !=
                std::string::npos,
            true);
  EXPECT_FALSE(wire.contains("purchaseMethod"));
  EXPECT_FALSE(wire.contains("purchaseToken"));
}

TEST_F(AnalyticsRecordTest, ApiIdCountsPerEventNameAndContinuesAfterARestart) {
  // The counter belongs to the record's event, not to the name passed in: "a" and "b" share one
  // and get 0 and 1, while property records count from 0 on their own. Construction takes the
  // number; nothing is sent here.
  EXPECT_EQ(VEventLog("a", std::nullopt, std::nullopt).apiId, 0);
  EXPECT_EQ(VEventLog("b", std::nullopt, std::nullopt).apiId, 1);
  EXPECT_EQ(VPropertyLog("p", "v", 0, std::nullopt).apiId, 0);
  // Stops first so that the store is written; the launch over the same folder then goes on with 2
  // and 1.
  Shutdown(true);
  Launch();
  EXPECT_EQ(VEventLog("c", std::nullopt, std::nullopt).apiId, 2);
  EXPECT_EQ(VPropertyLog("p", "v", 0, std::nullopt).apiId, 1);
}

TEST_F(AnalyticsRecordTest, EveryRecordClassComesBackFromItsStoredFormUnchanged) {
  std::vector<std::shared_ptr<PlainLog>> records = {
      std::make_shared<VLevelLog>(7, "hard", LevelStatus::Fail, LogDuration(12.5), std::nullopt),
      std::make_shared<VInAppLog>("p", *Decimal::Parse("1.90"), "USD", "w", "t", "tok", 2, "card"),
      std::make_shared<VAdLog>(AdType::Reward, "end", "exact", "de", 0.00002, "net", "med", 4, 1.25),
      std::make_shared<VResourceLog>(FlowType::Source, "gem", "Gem", "chest", 30, 5),
      std::make_shared<VSessionLog>("mode", LogDuration(3), 1),
      std::make_shared<VRetentionLog>(std::chrono::year(2026) / 12 / 25),
      std::make_shared<VFunnelLog>("tutorial", "open", 0, 1),
      std::make_shared<VFilteredFunnelLog>("shop", "open", 0, std::nullopt),
      std::make_shared<VPropertyLog>("name", "value", 2, std::nullopt),
      std::make_shared<VEventLog>("e", json{{"k", 1}}, 9),
  };
  for (const auto& record : records) {
    const json stored = record->ToStored();
    // json sorts its keys and "$" comes before letters, so the type name leads the stored form.
    EXPECT_EQ(stored.begin().key(), "$type");
    auto back = CreateStoredLog(stored["$type"]);
    ASSERT_NE(back, nullptr) << stored["$type"];
    back->ReadStored(stored);
    EXPECT_EQ(back->ToStored(), stored);
    // Compares the wire text as well, which would show a change in key order or number form that
    // the stored form might hide.
    EXPECT_EQ(WireText(*back), WireText(*record));
  }
  // A name outside the factory's set gives null, not an exception.
  EXPECT_EQ(CreateStoredLog("BaseVantorLog"), nullptr);
  EXPECT_EQ(CreateStoredLog("std::string"), nullptr);
}

// ---- The predefined records' own rules.

TEST_F(AnalyticsRecordTest, LevelRecordsMarkReplaysAndCountFailsAndStarts) {
  struct Case {
    int level;
    LevelStatus status;
    const char* wireStatus;
    int failCount;
    int playCount;
    int levelField;
  };
  // The rows run in order against the same stored state. After the first pass of level 12, a
  // further pass or fail is marked as a replay, and the fail still counts, while a start keeps its
  // plain name. Level 5 was never passed, so its pass is no replay although 12 is higher; its own
  // counts are 0, and level$ stays at 12.
  const std::vector<Case> cases = {
      {12, LevelStatus::Start, "Start", 0, 1, 0},      {12, LevelStatus::Fail, "Fail", 1, 1, 0},
      {12, LevelStatus::Skip, "Skip", 1, 1, 0},        {12, LevelStatus::Pass, "Pass", 1, 1, 12},
      {12, LevelStatus::Pass, "ReplayPass", 1, 1, 12}, {12, LevelStatus::Fail, "ReplayFail", 2, 1, 12},
      {12, LevelStatus::Start, "Start", 2, 2, 12},     {5, LevelStatus::Pass, "Pass", 0, 0, 12},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    VLevelLog(cases[i].level, "normal", cases[i].status, LogDuration(59.9), std::nullopt).Send();
    const json wire = Wire(*Queued().back());
    EXPECT_EQ(wire["status$"], cases[i].wireStatus) << i;
    EXPECT_EQ(wire["failCount"], cases[i].failCount) << i;
    EXPECT_EQ(wire["playCount"], cases[i].playCount) << i;
    EXPECT_EQ(wire["level$"], cases[i].levelField) << i;
    // 59.9 is cut to 59, not rounded up to 60.
    EXPECT_EQ(wire["duration"], 59) << i;
    EXPECT_FALSE(wire.contains("wave")) << i;
  }
  // A negative level is raised to 0.
  EXPECT_EQ(Wire(VLevelLog(-3, "normal", LevelStatus::Start, LogDuration(0), 0))["currentLevel$"], 0);
  EXPECT_EQ(VLevelLog(12, "normal", LevelStatus::Pass, LogDuration(0), 0).LevelId(), "12_Difficulty_normal");
}

TEST_F(AnalyticsRecordTest, PurchaseRecordsCountThePurchaseAndClampThePrice) {
  // Has to exist before the record, because the constructor is what logs the currency error.
  LogCapture log;
  VInAppLog first("p", *Decimal::Parse("-1"), "", "shop", "t", std::nullopt, 1, std::nullopt);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error,
                   "Dwh Log invalid field: Null or empty currency code of InAppLog, considering it as USD"));
  EXPECT_EQ(first.isoCurrencyCode, "USD");
  EXPECT_EQ(first.localizedPrice.ToString(), "0.0");
  EXPECT_EQ(first.inAppCount, 1);
  EXPECT_EQ(VPlayerInfoRepo::InApp::InAppCount(), 1);
  EXPECT_EQ(VPlayerInfoRepo::InApp::InAppLtv().total.ToString(),
            "-1.0");  // the lifetime value takes the price as given
  VInAppLog second("p", *Decimal::Parse("2.50"), "USD", "shop", "t", std::nullopt, 1, std::nullopt);
  EXPECT_EQ(second.inAppCount, 2);
  // -1 + 2.50 = 1.50: the first purchase went into the total unclamped, though its own price field
  // shows 0.0.
  EXPECT_EQ(second.inAppLtv.ToString(), "1.50");  // exact, with the price's digits
}

TEST_F(AnalyticsRecordTest, AdRecordsCountTheAdAndClampTheRevenue) {
  struct Case {
    AdType type;
    double revenue;
    int typeCount;
    // How far adCount runs ahead of the interstitial and reward counts within one record. The lead
    // does not pile up: it is still 1 at the third ad, and 0 for the banner.
    int extraAdCount;
    const char* wireRevenue;
  };
  const std::vector<Case> cases = {
      {AdType::Reward, 0.5, 1, 1, "0.5"},
      {AdType::Reward, -0.5, 2, 1, "0.0"},
      {AdType::Interstitial, 0.00002, 1, 1, "2E-05"},
      {AdType::Banner, 0.0, 1, 0, "0.0"},
  };
  for (const auto& c : cases) {
    VAdLog log(c.type, "where", "exact", "de", c.revenue, "net", "med", 3, std::nullopt);
    const std::string text = WireText(log);
    const json wire = json::parse(text);
    EXPECT_EQ(wire["typeCount"], c.typeCount);
    EXPECT_EQ(wire["adCount"].get<int>(),
              wire["interAdCount"].get<int>() + wire["rewardAdCount"].get<int>() + c.extraAdCount);
    // The trailing comma makes the match cover the whole number; without it "0.5" would also match
    // 0.51.
    EXPECT_NE(text.find(std::string(R"("adRev":)") + c.wireRevenue + ","), std::string::npos) << text;
    EXPECT_EQ(wire["type$"], std::string(AdTypeName(c.type)));
  }
}

TEST_F(AnalyticsRecordTest, FilteredFunnelStepsOutOfOrderAreNotQueuedWhilePlainOnesAre) {
  // Step 2 comes with no earlier step of this funnel, so the record is invalid: Send() queues
  // nothing, and no key for the step is left in the data pool. The plain funnel record below takes
  // the same step without that check.
  VFilteredFunnelLog filtered("onboarding", "step2", 2, std::nullopt);
  filtered.Send();
  EXPECT_FALSE(filtered.logValid);
  EXPECT_TRUE(Queued().empty());
  EXPECT_FALSE(VDataPool::Instance().HasKey("onboarding2"));
  VFunnelLog plain("onboarding", "step2", 2, std::nullopt);
  plain.Send();
  EXPECT_EQ(Queued().size(), 1u);
  EXPECT_EQ(Wire(plain)["funnelDay$"], "2026-12-27");

  VFilteredFunnelLog("shop", "s0", 0, std::nullopt).Send();
  // Invalid as soon as it is built, because step 0 of "shop" is already done. The queue holds two
  // records: the plain one and the first "s0".
  VFilteredFunnelLog repeated("shop", "s0", 0, std::nullopt);
  EXPECT_FALSE(repeated.logValid);
  EXPECT_EQ(Queued().size(), 2u);
}

TEST_F(AnalyticsRecordTest, SessionRecordsKeepTheModeTotal) {
  // Each mode has its own running total, moved by construction alone: 30.7 is reported as 30,
  // another 45 makes 75, and "other" starts from nothing.
  EXPECT_EQ(VSessionLog("arcade", LogDuration(30.7), std::nullopt).modeTotalTime, 30);
  EXPECT_EQ(VSessionLog("arcade", LogDuration(45), std::nullopt).modeTotalTime, 75);
  EXPECT_EQ(VSessionLog("other", LogDuration(5), std::nullopt).modeTotalTime, 5);
  // An empty parameter object counts as no parameters, so the field stays empty instead of holding
  // "{}".
  EXPECT_EQ(VEventLog("e", json::object(), std::nullopt).paramsStr, std::nullopt);
  EXPECT_EQ(VEventLog("e", json{{"a", 1}}, std::nullopt).paramsStr, R"({"a":1})");
}

}  // namespace
}  // namespace vantor
