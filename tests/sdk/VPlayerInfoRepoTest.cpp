/*
 * Checks the player values that the SDK keeps in VDataPool: what each gives on first read and what
 * is still there after Restart(), which plays a new launch over the same store. Several getters
 * store a value the first time they are read, so the order of reads and clock moves matters. Where
 * that is the point, a test looks into VDataPool directly to tell a stored value from one worked
 * out on the fly. The last two tests cover the time and JSON conversions these values rely on.
 */
#include <gtest/gtest.h>

#include <thread>

#include "SdkRecordsFixture.h"
#include "sdk/core/VPlayerInfoRepo.h"
#include "sdk/core/VTime.h"

namespace vantor {
namespace {

class VPlayerInfoRepoTest : public SdkRecordsFixture {};

// The stored count rises by one in each launch, and repeated reads within a launch return the same
// number.
TEST_F(VPlayerInfoRepoTest, SessionIdCountsOncePerLaunch) {
  EXPECT_EQ(VPlayerInfoRepo::SessionId(), 1);
  EXPECT_EQ(VPlayerInfoRepo::SessionId(), 1);
  Restart();
  EXPECT_EQ(VPlayerInfoRepo::SessionId(), 2);
  EXPECT_EQ(VDataPool::Instance().GetOrDefault("Session_Count", 0), 2);
}

TEST_F(VPlayerInfoRepoTest, ConcurrentFirstReadsOfSessionIdCountOnce) {
  std::vector<std::thread> threads;
  std::vector<int> seen(8);
  // Each thread writes its own element, so the vector needs no lock. All eight must see 1; a race
  // between reading and storing the count would show as a higher number.
  for (int t = 0; t < 8; ++t) threads.emplace_back([&, t] { seen[t] = VPlayerInfoRepo::SessionId(); });
  for (auto& t : threads) t.join();
  for (int id : seen) EXPECT_EQ(id, 1);
  EXPECT_EQ(VDataPool::Instance().GetOrDefault("Session_Count", 0), 1);
}

TEST_F(VPlayerInfoRepoTest, MaxPassedLevelOnlyRises) {
  EXPECT_EQ(VPlayerInfoRepo::MaxPassedLevel(), 0);
  VPlayerInfoRepo::SetMaxPassedLevel(5);
  // Lower than the stored 5, so it has no effect.
  VPlayerInfoRepo::SetMaxPassedLevel(3);
  EXPECT_EQ(VPlayerInfoRepo::MaxPassedLevel(), 5);
  Restart();
  EXPECT_EQ(VPlayerInfoRepo::MaxPassedLevel(), 5);
}

TEST_F(VPlayerInfoRepoTest, FirstLoginAndActiveDaysFollowTheLocalCalendar) {
  // 10:00 local at UTC+2 is 08:00 UTC.
  const std::int64_t expectedMillis =
      std::chrono::duration_cast<std::chrono::milliseconds>(
          (std::chrono::sys_days(std::chrono::year(2026) / 12 / 27) + std::chrono::hours(8))
              .time_since_epoch())
          .count();
  EXPECT_EQ(VPlayerInfoRepo::FirstLogInMillis(), expectedMillis);
  EXPECT_EQ(VPlayerInfoRepo::FirstLoginDate(), std::chrono::year(2026) / 12 / 27);
  EXPECT_EQ(VDataPool::Instance().GetOrDefault<std::int64_t>("CREATE_DATE", 0), expectedMillis);

  clock_.clock().Advance(std::chrono::hours(24 * 3 + 13));  // 23:00 local three days later
  // The clock now stands at 23:00 on 30 December, three calendar days after the 27th.
  EXPECT_EQ(VPlayerInfoRepo::ActiveDays(), 3);
  clock_.clock().Advance(std::chrono::hours(2));
  // It is 01:00 on the 31st by now, so a fresh calculation would give 4.
  EXPECT_EQ(VPlayerInfoRepo::ActiveDays(), 3);  // stored at first read
  VPlayerInfoRepo::SetActiveDays(9);
  Restart();
  EXPECT_EQ(VPlayerInfoRepo::ActiveDays(), 9);
}

TEST_F(VPlayerInfoRepoTest, AccountAndInstallVersionDefaults) {
  VDeviceInfoRepo::SetIdSources({[] { return std::optional<std::string>("device-xyz"); }, nullptr, nullptr});
  VDeviceInfoRepo::SetFactsSource([] {
    DeviceFacts f;
    f.appVersion = "1.4.0";
    return f;
  });
  EXPECT_EQ(VPlayerInfoRepo::AccountID(), "device-xyz");
  // The device id is only a fallback for the account and is not stored as one. The install version
  // below is different: its first read stores it.
  EXPECT_FALSE(VDataPool::Instance().HasKey(VPlayerInfoRepo::kAccountId));
  EXPECT_EQ(VPlayerInfoRepo::InstallVersion(), "1.4.0");
  EXPECT_TRUE(VDataPool::Instance().HasKey(VPlayerInfoRepo::kInstallVersion));
  VPlayerInfoRepo::SetAccountID("player-7");
  Restart();
  EXPECT_EQ(VPlayerInfoRepo::AccountID(), "player-7");
}

TEST_F(VPlayerInfoRepoTest, InAppLifetimeValuesAreExactDecimalsThatKeepTheirDigitsAcrossRestarts) {
  using InApp = VPlayerInfoRepo::InApp;
  // Dereferences the parse result unchecked, so it is meant for well-formed numbers only.
  const auto price = [](const char* text) { return *Decimal::Parse(text); };
  EXPECT_EQ(InApp::InAppLtv(), (InAppData{0, "unknown", {}, {}}));
  EXPECT_EQ(InApp::InAppCount(), 0);
  // Nothing was bought, yet reading the value has already stored the key.
  EXPECT_TRUE(VDataPool::Instance().HasKey(InApp::kLtv));

  InApp::Update(price("4.99"), "USD");
  InApp::Update(price("100"), "EUR");
  InApp::Update(price("120.50"), "USD");
  InAppData ltv = InApp::InAppLtv();
  EXPECT_EQ(ltv.isoCurrencyCode, "USD");
  EXPECT_EQ(ltv.count, 2);
  EXPECT_EQ(ltv.max.ToString(), "120.50");
  // Currencies are kept apart: 4.99 + 120.50 = 125.49, without the 100 EUR. The final zero of
  // "120.50" above also has to survive, which a double could not keep.
  EXPECT_EQ(ltv.total.ToString(), "125.49");
  // Reading an object as a text fails to decode, so the empty default comes back.
  EXPECT_EQ(VDataPool::Instance().GetOrDefault<std::string>(InApp::kLtv, ""), "");  // not a text: an object
  Restart();
  ltv = InApp::InAppLtv();
  EXPECT_EQ(ltv.count, 2);
  EXPECT_EQ(ltv.max.ToString(), "120.50");
  EXPECT_EQ(ltv.total.ToString(), "125.49");
  EXPECT_EQ(InApp::InAppDataMap().at("EUR"), (InAppData{1, "EUR", price("100"), price("100")}));
}

TEST_F(VPlayerInfoRepoTest, InAppValuesStoredAsPlainNumbersReadTheSame) {
  using InApp = VPlayerInfoRepo::InApp;
  // Here the amounts are JSON numbers, which must still be accepted as input.
  VDataPool::Instance().Save(
      InApp::kLtv, Json::parse(R"({"USD":{"count":2,"isoCurrencyCode":"USD","max":4.99,"total":9.98},)"
                               R"("EUR":{"count":1,"isoCurrencyCode":"EUR","max":100,"total":100}})"));
  Restart();
  const InAppData ltv = InApp::InAppLtv();
  EXPECT_EQ(ltv.max.ToString(), "4.99");
  EXPECT_EQ(ltv.total.ToString(), "9.98");
  // A whole amount stored as a number comes back with one decimal place, so the value is equal but
  // the text is not "100".
  EXPECT_EQ(InApp::InAppDataMap().at("EUR").total.ToString(), "100.0");
}

TEST_F(VPlayerInfoRepoTest, FirstPurchaseLevelAndDate) {
  using InApp = VPlayerInfoRepo::InApp;
  EXPECT_EQ(InApp::FirstInAppLv(), std::nullopt);
  EXPECT_EQ(InApp::FirstInAppDate(), std::nullopt);
  EXPECT_EQ(InApp::FirstInAppDateStr(), std::nullopt);

  InApp::SetFirstInAppLv(12);
  const auto when = std::chrono::sys_days(std::chrono::year(2026) / 12 / 27) + std::chrono::hours(23);
  // The stored time has whole seconds, so the finer time point is floored first.
  InApp::SetFirstInAppDate(std::chrono::floor<std::chrono::seconds>(when));
  // 23:00 UTC is already the 28th in the fixture's UTC+2 zone; the text uses the UTC day.
  EXPECT_EQ(InApp::FirstInAppDateStr(), "2026-12-27");
  EXPECT_EQ(VDataPool::Instance().GetOrDefault<std::string>(InApp::kFirstDay, ""),
            "2026-12-27 23:00:00+00:00");
  Restart();
  EXPECT_EQ(InApp::FirstInAppLv(), 12);
  EXPECT_EQ(InApp::FirstInAppDateStr(), "2026-12-27");
}

TEST_F(VPlayerInfoRepoTest, AdCountsSurviveARestartAndConcurrentIncrements) {
  using Ad = VPlayerInfoRepo::Ad;
  // The key is spelled out in full because counts already stored under it would be lost if it
  // changed.
  EXPECT_EQ(Ad::CountKey(AdType::Interstitial), "Analytic_SDK_Data_Interstitial_Ad_Count");
  EXPECT_EQ(Ad::AdCountOf(AdType::Reward), 0);
  EXPECT_EQ(Ad::IncrementAdCount(AdType::Reward), 1);
  EXPECT_EQ(Ad::IncrementAdCount(AdType::Reward), 2);
  Restart();
  EXPECT_EQ(Ad::AdCountOf(AdType::Reward), 2);

  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 250; ++i) Ad::IncrementAdCount(AdType::Interstitial);
    });
  }
  for (auto& t : threads) t.join();
  // Eight threads with 250 increments each; a lost update would leave fewer than 2000.
  EXPECT_EQ(Ad::AdCountOf(AdType::Interstitial), 2000);
  Ad::SetAdCountOf(AdType::Banner, 7);
  EXPECT_EQ(VDataPool::Instance().GetOrDefault(Ad::CountKey(AdType::Banner), 0), 7);

  EXPECT_EQ(Ad::AdLtv(), std::nullopt);
  // As with the purchases, reading an unset value stores the key, so a present key does not prove
  // that a value was set.
  EXPECT_TRUE(VDataPool::Instance().HasKey(Ad::kAdLtv));
  Ad::SetAdLtv(0.25);
  Restart();
  EXPECT_EQ(Ad::AdLtv(), 0.25);
}

TEST_F(VPlayerInfoRepoTest, SelfDefinedPropertiesMergeAndRemove) {
  using SelfDefine = VPlayerInfoRepo::SelfDefine;
  EXPECT_EQ(SelfDefine::Properties(), Json::object());
  SelfDefine::AddProperty("b", 2);
  SelfDefine::AddProperties({{"a", 1}});
  EXPECT_EQ(SelfDefine::Properties(), (Json{{"b", 2}, {"a", 1}}));
  SelfDefine::AddProperty("name", "Zoë");
  // Names that are not there are ignored, and the others are still removed.
  SelfDefine::RemoveProperties({"a", "missing"});
  SelfDefine::RemoveProperty("b");
  Restart();
  EXPECT_EQ(SelfDefine::Properties(), (Json{{"name", "Zoë"}}));
  SelfDefine::Clear();
  // Clear removes the key itself and does not leave an empty object behind.
  EXPECT_FALSE(VDataPool::Instance().HasKey(SelfDefine::kProperties));
}

TEST(VTimeTest, DatesAndClocks) {
  // 01:00 on 2 January at UTC+3 is 22:00 on 1 January in UTC, so the local day and the UTC day
  // differ in the checks below.
  FixedClock fixed(std::chrono::local_days(std::chrono::year(2026) / 1 / 2) + std::chrono::hours(1),
                   std::chrono::hours(3));
  // The two calls read the clock separately and agree only because it stands still.
  EXPECT_EQ(VTime::CurrentTimeSec(), VTime::CurrentTimeMillis() / 1000);
  EXPECT_EQ(VTime::LocalToday(), std::chrono::year(2026) / 1 / 2);      // still 1 January in UTC
  EXPECT_EQ(VTime::DateSinceEpoch(VTime::CurrentTimeMillis()), 20454);  // 2026-01-01 in UTC days
  EXPECT_EQ(VTime::DateToString(std::chrono::year(2026) / 3 / 4), "2026-03-04");
  EXPECT_EQ(VTime::StringToDate("2026-03-04"), std::chrono::year(2026) / 3 / 4);
  // The form is right but the day does not exist, so it is refused and not rolled over into March.
  EXPECT_EQ(VTime::StringToDate("2026-02-30"), std::nullopt);
  EXPECT_EQ(VTime::StringToDate("soon"), std::nullopt);
  // The value moves in steps of 100 nanoseconds.
  EXPECT_EQ(VTime::CurrentTimeNano() % 100, 0);
}

TEST(JsonUtilTest, DateTimeFormat) {
  const auto t = std::chrono::sys_days(std::chrono::year(2026) / 12 / 27) + std::chrono::hours(9) +
                 std::chrono::minutes(5);
  const UtcDateTime utc = std::chrono::floor<std::chrono::seconds>(t);
  EXPECT_EQ(JsonUtil::DateTimeToString(utc), "2026-12-27 09:05:00+00:00");
  // The offset is subtracted to reach UTC: 11:05 - 2:00 = 09:05, and below 04:35 + 4:30 = 09:05.
  EXPECT_EQ(JsonUtil::ParseDateTime("2026-12-27 11:05:00+02:00"), utc);
  EXPECT_EQ(JsonUtil::ParseDateTime("2026-12-27 04:35:00-04:30"), utc);
  EXPECT_EQ(JsonUtil::ParseDateTime("2026-12-27T09:05:00Z"), utc);
  EXPECT_EQ(JsonUtil::ParseDateTime("27/12/2026"), std::nullopt);
  // Nothing is converted or wrapped to make it fit: a quoted 3 is a text, 300 exceeds the int8
  // maximum of 127, and -1 has no unsigned form.
  EXPECT_EQ(JsonUtil::FromJson<int>("\"3\""), std::nullopt);
  EXPECT_EQ(JsonUtil::FromJson<std::int8_t>("300"), std::nullopt);
  EXPECT_EQ(JsonUtil::FromJson<std::uint32_t>("-1"), std::nullopt);
  // The outer optional tells whether decoding worked, the inner one holds the value. A null
  // decodes well to an empty inner value, which std::in_place builds here; a plain nullopt would
  // mean failure.
  EXPECT_EQ(JsonUtil::FromJson<std::optional<int>>("null"), std::optional<std::optional<int>>(std::in_place));
}

}  // namespace
}  // namespace vantor
