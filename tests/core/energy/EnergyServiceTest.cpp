/*
 * Checks how energy grows with time, how unlimited energy runs out and which texts the counter
 * shows. Time is passed in as a number, so the tests set a stamp relative to a fixed now, call
 * Settle to bring the stored data up to date, and then read Status and its texts. Points come one
 * per 120 seconds up to 100, and a stamp ahead of now is pulled back to now without giving or
 * using anything.
 */
#include "core/energy/EnergyService.h"

#include "core/store/StoreFixture.h"

namespace mk {
namespace {

class EnergyServiceTest : public testing::StoreFixture {
 public:
  // gd_ is bound through data_, so data_ has to be declared first. now_ is taken once, which keeps
  // the stamps of a test exact.
  DataController& data_ = Loaded();
  GameData& gd_ = *data_.gameData;
  double now_ = Now();

  // A negative secondsSinceStamp puts the stamp ahead of now, as if the clock had been set back.
  void SetEnergy(int energy, double secondsSinceStamp) {
    data_.GetCollectibleById(DataController::ENERGY_ID).amount = energy;
    gd_.EnergyTimeStamp = now_ - secondsSinceStamp;
  }
};

TEST_F(EnergyServiceTest, RegenerationSettlesWholePeriodsUpToTheCapAndRestartsAStampAheadOfNow) {
  struct Case {
    const char* name;
    int energy;
    double sinceStamp;  // negative: the stamp is ahead of now (the clock was set back)
    int energyAfter;
    double stampAfter;  // seconds before now
    bool countdown;
    const char* countdownText;
  } cases[] = {
      {"95 with 900 s is cut to the cap", 95, 900, 100, 0, false, ""},
      {"10 with 250 s gains 2 and drops the 10 s left over", 10, 250, 12, 0, true, "02:00"},
      {"a short wait adds nothing and keeps the stamp", 10, 50, 10, 50, true, "01:10"},
      {"at the cap the stamp stays old", 100, 5000, 100, 5000, false, ""},
      {"clock set back 30 s: no points, the period restarts now", 40, -30, 40, 0, true, "02:00"},
  };
  // With 250 s, two whole periods of 120 s give 2 points, and the stamp moves to now, so the next
  // wait is a full 02:00. With 50 s, nothing is added and 120 - 50 = 70 s remain, shown as 01:10.
  // From 95, 900 s would give 7 points, but the cap stops at 100.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetEnergy(c.energy, c.sinceStamp);
    EnergyService::Settle(data_, now_);
    EXPECT_EQ(data_.Energy(), c.energyAfter);
    EXPECT_DOUBLE_EQ(gd_.EnergyTimeStamp, now_ - c.stampAfter);
    const EnergyStatus status = EnergyService::Status(data_, now_);
    EXPECT_EQ(status.countdownShown, c.countdown);
    EXPECT_EQ(EnergyService::CountdownText(status), c.countdownText);
  }
}

TEST_F(EnergyServiceTest, AfterAClockSetBackRegenerationGoesOnFromTheNewNow) {
  SetEnergy(40, -30);
  EnergyService::Settle(data_, now_);
  // The first Settle moved the stamp to now_, so 119 s is one second short and 120 s gives the
  // point.
  EnergyService::Settle(data_, now_ + 119);
  EXPECT_EQ(data_.Energy(), 40);
  EnergyService::Settle(data_, now_ + 120);
  EXPECT_EQ(data_.Energy(), 41);
}

TEST_F(EnergyServiceTest, UnlimitedEnergyCountsDownInWholeSecondsThenTheNumberReturns) {
  SetEnergy(30, 0);
  gd_.unlimitedEnergyTime = 61;
  gd_.unlimitedEnergyTimeStamp = now_;
  EnergyStatus status = EnergyService::Status(data_, now_);
  EXPECT_TRUE(status.unlimited);
  EXPECT_EQ(EnergyService::CounterText(status), "01:01");

  // 61 s less the whole second of 1.6 leaves 60.
  EnergyService::Settle(data_, now_ + 1.6);  // the fraction is dropped
  status = EnergyService::Status(data_, now_ + 1.6);
  EXPECT_EQ(EnergyService::CounterText(status), "01:00");
  EXPECT_EQ(gd_.unlimitedEnergyTime, 60);

  // More time has passed than was left, so the rest stops at 0 and does not go negative. The
  // energy is still 30 because 100 s is less than the 120 s for a point.
  EnergyService::Settle(data_, now_ + 100);
  status = EnergyService::Status(data_, now_ + 100);
  EXPECT_FALSE(status.unlimited);
  EXPECT_EQ(EnergyService::CounterText(status), "30");
  EXPECT_EQ(gd_.unlimitedEnergyTime, 0);
}

TEST_F(EnergyServiceTest, UnlimitedTimeIsNotCappedAtTwoMinuteDigitsAndAStampAheadUsesNothing) {
  // 3725 s is 62 minutes and 5 seconds; there is no hour part.
  EXPECT_EQ(EnergyService::UnlimitedText(3725), "62:05");
  gd_.unlimitedEnergyTime = 100;
  gd_.unlimitedEnergyTimeStamp = now_ + 50;
  EnergyService::Settle(data_, now_);
  EXPECT_EQ(gd_.unlimitedEnergyTime, 100);
  EXPECT_DOUBLE_EQ(gd_.unlimitedEnergyTimeStamp, now_);
}

}  // namespace
}  // namespace mk
