/*
 * Checks how ad placements are limited by a daily quota and a cooldown, how their counters survive
 * in a file, and how rewarded videos, interstitials and banners are let through. The tests drive
 * the fixture's controller directly: a completed watch raises a placement's count and stamps the
 * time, the test clock is moved, and the gates are asked again. The gate tests start with counters
 * already loaded, while the file tests prepare the file first and then load it themselves. The
 * show tests set readiness on two test networks and read back what each was asked to show.
 */
#include <gtest/gtest.h>

#include "monetization/AdsController.h"
#include "monetization/AdsFixture.h"
#include "monetization/NrbfString.h"
#include "platform/AtomicFile.h"

namespace mk {
namespace {

using testing::AdsFixture;

class AdsGateTest : public AdsFixture {
 public:
  AdsGateTest() { ads_->LoadAdsData(); }
  void Watch(const std::string& name) { ads_->OnWatchAdsCompleted(name); }
};

// Each step of 601 s clears the 600 s cooldown, so after the third watch only the quota can
// refuse. The three steps add up to about half an hour, well within one date.
TEST_F(AdsGateTest, QuotaThreeAndCooldown600) {
  for (int show = 0; show < 3; ++show) {
    ASSERT_TRUE(ads_->CanShowAds("Ad_Test")) << show;
    Watch("Ad_Test");
    Advance(601);
  }
  EXPECT_FALSE(ads_->CanShowAds("Ad_Test")) << "the fourth on the same day";
  EXPECT_FALSE(ads_->CanShowAdsWithQuota("Ad_Test"));
  EXPECT_EQ(ads_->GetAdsDataByName("Ad_Test").adsCount, 3);
  EXPECT_EQ(analytics_->Count("ads_viewed"), 3);
}

// The gate opens strictly after 600 s, while the reported seconds are truncated. With 0.1 s left
// the number already reads 0 though the gate is shut, so a zero there does not mean that an ad may
// be shown.
TEST_F(AdsGateTest, ExactlyTheCooldownAfterAShowStillCoolsDown) {
  Watch("Ad_Test");
  Advance(599.9);
  EXPECT_EQ(ads_->GetAdsCooldownSecond("Ad_Test"), 0) << "0.1 s left truncates to 0";
  // Moves the clock back to 0.1 s after the show: 599.9 s remain and read as 599. The next step
  // lands on exactly 600 s.
  Advance(-599.9 + 0.1);
  EXPECT_EQ(ads_->GetAdsCooldownSecond("Ad_Test"), 599);
  Advance(599.9);
  EXPECT_FALSE(ads_->CanShowAds("Ad_Test"));
  EXPECT_TRUE(ads_->HasCooldown("Ad_Test"));
  EXPECT_TRUE(ads_->CanShowAdsWithQuota("Ad_Test")) << "the quota gate ignores the cooldown";
  Advance(0.001);
  EXPECT_TRUE(ads_->CanShowAds("Ad_Test"));
  EXPECT_FALSE(ads_->HasCooldown("Ad_Test"));
  EXPECT_EQ(ads_->GetAdsCooldownSecond("Ad_Test"), 0);
}

TEST_F(AdsGateTest, TheDailyCountResetsOnAnotherCalendarDateEvenOnTheSameDayOfTheYear) {
  // From 10:00, 13 hours reach 23:00 on the same date and the count of 3 stays; 24 hours reach a
  // new date and clear it. The 365-day case would fail if only the day of the year were compared.
  struct Case {
    const char* what;
    double later;
    int countAfter;
  } cases[] = {
      {"later the same day", 13 * 3600.0, 3},
      {"the next day", 24 * 3600.0, 0},
      {"a year later on the same day of the year", 365 * 24 * 3600.0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Counters and clock both go back to the start, so no case inherits the count or date of the
    // one before.
    ads_->ResetData();
    clock_.SetLocal(StartTime());  // 10:00
    for (int i = 0; i < 3; ++i) Watch("Ad_Test");
    Advance(c.later);
    // The gate is asked first, so the count read next is the one left after that call.
    EXPECT_EQ(ads_->CanShowAdsWithQuota("Ad_Test"), c.countAfter < 3);
    EXPECT_EQ(ads_->GetAdsDataByName("Ad_Test").adsCount, c.countAfter);
  }
}

// 64800 s is 18 hours, so the clock ends at 18:00 on the date it started and the daily reset
// cannot explain the cleared count. Exactly 64800 s keeps the count; half a second more drops it.
TEST_F(AdsGateTest, HasCooldownForgetsTheCountAfter64800SecondsWithoutAShow) {
  clock_.SetLocal(StartTime() - std::chrono::hours(10));  // midnight: the date stays for 18 hours
  Watch("Ad_Test");
  Advance(64800);
  // Called for its effect on the count; the answer itself is not needed.
  ads_->HasCooldown("Ad_Test");
  EXPECT_EQ(ads_->GetAdsDataByName("Ad_Test").adsCount, 1);
  Advance(0.5);
  ads_->HasCooldown("Ad_Test");
  EXPECT_EQ(ads_->GetAdsDataByName("Ad_Test").adsCount, 0);
}

// Five watches with no time between them neither close a gate nor change a byte of the saved file.
// The lookups answer with a "default" record whose quota of 1 and 1800 s cooldown are not enforced
// here.
TEST_F(AdsGateTest, APlacementWithoutACounterIsNeverLimited) {
  const auto before = engine::ReadFile(dir_ / "ads_data.dat");
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(ads_->CanShowAds("Ad_Unlisted"));
    EXPECT_TRUE(ads_->CanShowAdsWithQuota("Ad_Unlisted"));
    EXPECT_FALSE(ads_->HasCooldown("Ad_Unlisted"));
    Watch("Ad_Unlisted");
  }
  EXPECT_EQ(engine::ReadFile(dir_ / "ads_data.dat"), before);
  EXPECT_EQ(ads_->GetAdsDataByName("Ad_Unlisted").adsName, "default");
  const AdsSetting setting = ads_->GetAdsSettingByName("Ad_Unlisted");
  EXPECT_EQ(setting.adsName, "default");
  EXPECT_EQ(setting.adsQuota, 1);
  EXPECT_EQ(setting.adsCooldown, 1800);
}

TEST_F(AdsGateTest, ResetAdsCoolDownEndsTheCooldownAndKeepsTheCount) {
  Watch("Ad_Test");
  ads_->ResetAdsCoolDown("Ad_Test");
  EXPECT_EQ(ads_->GetAdsCooldownSecond("Ad_Test"), 0);
  EXPECT_EQ(ads_->GetAdsDataByName("Ad_Test").adsCount, 1);
  // Setting the count to the quota of 3 closes the quota gate without any watch, and resetting the
  // count opens it again.
  ads_->SetAdsCount("Ad_Test", 3);
  EXPECT_FALSE(ads_->CanShowAdsWithQuota("Ad_Test"));
  ads_->ResetAdsCount("Ad_Test");
  EXPECT_TRUE(ads_->CanShowAdsWithQuota("Ad_Test"));
}

class AdsDataFileTest : public AdsFixture {
 public:
  std::string File() const { return (dir_ / AdsController::kAdsDataFile).string(); }
  // The stale text lands behind the wrapped record, like the tail of a longer earlier file, and
  // loading has to ignore it.
  void Store(const std::string& json, const std::string& stale = "") {
    ASSERT_TRUE(engine::WriteFileAtomically(File(), NrbfString::Wrap(json) + stale));
  }
  // The file must exist before this is called, because the read result is dereferenced directly.
  // Text that cannot be unwrapped becomes "?", which shows up as a plain mismatch.
  std::string StoredText() const { return NrbfString::Unwrap(*engine::ReadFile(File())).value_or("?"); }
};

TEST_F(AdsDataFileTest, AMissingFileGivesFreshCountersSavedInSettingsOrder) {
  ads_->LoadAdsData();
  // An exact text match, so it also fixes the key order and the 0.0 form of the time stamp.
  EXPECT_EQ(StoredText(), R"({"adsCollection":[{"adsName":"Ad_Test","adsCount":0,"adsTimeStamp":0.0},)"
                          R"({"adsName":"Ad_Other","adsCount":0,"adsTimeStamp":0.0}]})");
}

TEST_F(AdsDataFileTest, ACountedShowIsSavedWithItsFullTimeStamp) {
  ads_->LoadAdsData();
  // The fraction of a second shows whether the stamp is saved as a full double or rounded on the
  // way.
  Advance(0.123);
  ads_->OnWatchAdsCompleted("Ad_Other");
  const double now = Now();
  const auto stored = engine::JsonRecord::FromJson<AdsDataCollection>(StoredText());
  EXPECT_EQ(stored.adsCollection[1].adsCount, 1);
  EXPECT_DOUBLE_EQ(stored.adsCollection[1].adsTimeStamp, now);
}

TEST_F(AdsDataFileTest, UnreadableFilesAreResetAndSaved) {
  // The four cases are JSON without its wrapper, wrapped text that is not JSON, wrapped JSON with
  // an object in place of the list, and two raw bytes. The last needs its explicit length, since
  // its leading zero byte would otherwise end the string.
  for (const std::string& bad : {std::string("{\"adsCollection\":[]}"), NrbfString::Wrap("not json"),
                                 NrbfString::Wrap(R"({"adsCollection":{}})"), std::string("\x00\x01", 2)}) {
    ASSERT_TRUE(engine::WriteFileAtomically(File(), bad));
    ads_->LoadAdsData();
    EXPECT_EQ(ads_->adsDataCollection.adsCollection.size(), 2u);
    EXPECT_EQ(NrbfString::Unwrap(*engine::ReadFile(File())).has_value(), true);
  }
}

TEST_F(AdsDataFileTest, GrownSettingsKeepStoredCountsByNameAndEqualSizesKeepTheFileAsItIs) {
  // One stored record against two settings forces a rebuild in settings order: Ad_Other moves from
  // index 0 to 1 with its count of 2 and stamp of 5.5, and Ad_Test joins at zero.
  Store(R"({"adsCollection":[{"adsName":"Ad_Other","adsCount":2,"adsTimeStamp":5.5}]})", "x}]");
  ads_->LoadAdsData();
  ASSERT_EQ(ads_->adsDataCollection.adsCollection.size(), 2u);
  EXPECT_EQ(ads_->adsDataCollection.adsCollection[0].adsName, "Ad_Test");
  EXPECT_EQ(ads_->adsDataCollection.adsCollection[0].adsCount, 0);
  EXPECT_EQ(ads_->adsDataCollection.adsCollection[1].adsCount, 2);
  EXPECT_DOUBLE_EQ(ads_->adsDataCollection.adsCollection[1].adsTimeStamp, 5.5);

  // Same number of records, other names: kept unchanged, the new names unlimited.
  Store(R"({"adsCollection":[{"adsName":"Old_A","adsCount":9,"adsTimeStamp":1},)"
        R"({"adsName":"Old_B","adsCount":9,"adsTimeStamp":1}]})");
  ads_->LoadAdsData();
  EXPECT_EQ(ads_->adsDataCollection.adsCollection[0].adsName, "Old_A");
  // Ad_Test no longer has a record of its own, so it behaves like any placement without a counter.
  EXPECT_FALSE(ads_->HasCooldown("Ad_Test"));
  EXPECT_TRUE(ads_->CanShowAds("Ad_Test"));
}

// --- shows and pacing ----------------------------------------------------------------

class AdsShowTest : public AdsFixture {};

TEST_F(AdsShowTest, ARewardedShowGoesToTheFirstReadyNetworkAndAttributesTheReward) {
  ads_->ShowVideoReward([] { FAIL(); }, [] { FAIL(); }, "Ad_Test");
  EXPECT_EQ(first_->videoShows + second_->videoShows, 0) << "nothing ready: nothing shown, nothing runs";

  second_->videoReady = true;
  int rewards = 0, closes = 0;
  ads_->ShowVideoReward([&] { ++rewards; }, [&] { ++closes; }, "Ad_Bubble");
  EXPECT_EQ(second_->videoShows, 1);
  EXPECT_EQ(ads_->adsName, "Ad_Bubble");
  EXPECT_EQ(rewards + closes, 0) << "the network runs the actions later";
  // The test network only keeps the two actions, so the test runs them by hand to play the end of
  // the video.
  second_->reward();
  second_->closed();
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(ads_->GetAdsDataByName("Ad_Bubble").adsCount, 0) << "showing does not count";
}

TEST_F(AdsShowTest, DefaultLimitsOpenTheGateOnTheSecondDecorationPressAndResetOnlyThatCounter) {
  SetLevel(7);  // segment 1
  first_->interstitialReady = true;
  ads_->currentDoneTaskCount = 5;
  // The limit is 1: a count of 1 stays closed and 2 opens.
  ++ads_->currentDecorCount;
  EXPECT_FALSE(ads_->IsInterstitialReady()) << "a counter equal to its limit keeps the gate closed";
  ++ads_->currentDecorCount;
  ASSERT_TRUE(ads_->IsInterstitialReady()) << "the first of a run is not held back by TimeCheck";
  ads_->ShowInterstitial([] {}, "ClickDecorationBtn");
  EXPECT_EQ(first_->interstitialShows, 1);
  EXPECT_EQ(ads_->interstitialCount, 1);
  EXPECT_EQ(ads_->currentDecorCount, 0);
  EXPECT_EQ(ads_->currentDoneTaskCount, 5);

  // The press count is over its limit again, so only the time check can still refuse.
  ads_->currentDecorCount = 2;
  // TimeCheck 300, measured from a stamp of 64-second resolution.
  Advance(300 - 64);
  EXPECT_FALSE(ads_->IsInterstitialReady());
  // The two steps reach 236 s and 364 s, each 64 s away from the 300 s limit, to leave room for
  // the coarse stamp.
  Advance(128);
  EXPECT_TRUE(ads_->IsInterstitialReady());
}

TEST_F(AdsShowTest, OnlySegmentsOneToThreeOutsideTheAdFreeWindowSeeInterstitials) {
  first_->interstitialReady = true;
  // The loop only asks and never shows, so this count is not reset and no earlier show starts the
  // time check.
  ads_->currentDecorCount = 2;
  struct Case {
    int level;
    float spent;
    bool ready;
  } cases[] = {{1, 0, false}, {7, 0, true},       {15, 0, true},
               {21, 0, true}, {21, 0.99f, false}, {21, 20.f, false}};
  for (const auto& c : cases) {
    SetLevel(c.level);
    prefs_->SetFloat(PlayerClassifyController::TOTAL_IAP_SPENDED, c.spent);
    EXPECT_EQ(ads_->IsInterstitialReady(), c.ready) << c.level << " " << c.spent;
  }
  // The level is still 21 from the last case, which is open with nothing spent, so the refusal
  // below comes from the ad-free stamp alone.
  prefs_->SetFloat(PlayerClassifyController::TOTAL_IAP_SPENDED, 0);
  prefs_->SetFloat(AdsController::kRemoveAdsTimestamp, static_cast<float>(Now()));
  EXPECT_FALSE(ads_->IsInterstitialReady());
  // The window lasts 1800 s; the extra 64 s cover the precision lost by storing the stamp as a
  // float.
  Advance(1800 + 64);
  EXPECT_TRUE(ads_->IsInterstitialReady());
  first_->interstitialReady = false;
  EXPECT_FALSE(ads_->IsInterstitialReady()) << "no network ready";
}

TEST_F(AdsShowTest, TheBannerShowsBySegmentLevelAndSceneFlag) {
  struct Case {
    const char* what;
    int level;
    bool active;
    bool removeAds;
    bool shown;
  } cases[] = {
      {"segment 1 at the banner level in the restaurant", 8, true, false, true},
      {"below the banner level", 7, true, false, false},
      {"segment 0", 5, true, false, false},
      {"on the board", 8, false, false, false},
      {"in the ad-free window it keeps its state", 8, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetLevel(c.level);
    ads_->activeBanner = c.active;
    prefs_->SetFloat(AdsController::kRemoveAdsTimestamp, c.removeAds ? static_cast<float>(Now()) : 0.f);
    // Starting from a visible banner proves that the refused cases hide it, and that the ad-free
    // case leaves it as it was.
    first_->bannerShown = true;
    ads_->ShowBannerAds();
    EXPECT_EQ(first_->bannerShown, c.shown);
    EXPECT_EQ(ads_->IsBannerShowwed(), c.shown);
    EXPECT_FALSE(second_->bannerShown) << "the banner is the first network's";
  }
}

}  // namespace
}  // namespace mk
