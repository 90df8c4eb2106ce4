/*
 * Checks what a finished account deletion removes, keeps and starts again, and when a request to
 * post data to the cloud is served. The wipe tests load a game, put extra files in the data folder
 * and pass results to ReloadAfterDeleteAcc, which reloads the game through the same controller.
 */
#include <fstream>

#include "core/store/AccountDataWipe.h"
#include "core/store/StoreFixture.h"
#include "core/timers/GlobalTimer.h"
#include "platform/AtomicFile.h"
#include "support/TestServices.h"

namespace mk {
namespace {

class AccountDataWipeTest : public testing::StoreFixture {};

TEST_F(AccountDataWipeTest, ACompletedDeletionStartsANewGameWithoutPreferencesOrDataFiles) {
  auto& data = Loaded();
  Loaded();
  auto& live = *DataController::Existing();
  live.SetGold(5000);
  live.SaveData(false);
  // A bare {} plays the old ad data, so the later check can tell a rewritten file from this one; a
  // missing file fails that check too.
  std::ofstream(dir_ / "ads_data.dat") << "{}";
  std::ofstream(dir_ / "keep.txt") << "x";
  prefs_->SetInt("CURRENT_PLAYER_LEVEL", 9);
  int consentSteps = 0, signOuts = 0;
  TestServices::Get().showConsent = [&] { ++consentSteps; };
  AccountDataWipe::SetSignOut([&] { ++signOuts; });

  // Neither of these results has its first field set, so the gold must stay at 5000 and the
  // consent and sign-out steps must not run.
  AccountDataWipe::ReloadAfterDeleteAcc({false, true, "denied"});
  AccountDataWipe::ReloadAfterDeleteAcc({false, false, ""});
  EXPECT_EQ(live.Gold(), 5000);

  AccountDataWipe::ReloadAfterDeleteAcc({true, false, ""});
  EXPECT_EQ(live.Gold(), 50);
  EXPECT_FALSE(prefs_->HasKey("CURRENT_PLAYER_LEVEL"));
  // The default of -1 proves that the 0 was written and is not just a missing key.
  EXPECT_EQ(prefs_->GetInt("LoginApple", -1), 0);
  // Deleted with the other data files; the reload's ad data load writes fresh counters.
  EXPECT_NE(engine::ReadFile(dir_ / "ads_data.dat").value_or("{}"), "{}");
  EXPECT_FALSE(std::filesystem::exists(BackUpFile()));
  EXPECT_TRUE(std::filesystem::exists(DataFile()));  // the new game of the reload
  EXPECT_TRUE(std::filesystem::exists(dir_ / "keep.txt"));
  EXPECT_EQ(consentSteps, 1);
  EXPECT_EQ(signOuts, 1);
  AccountDataWipe::SetSignOut(nullptr);
  (void)data;
}

TEST_F(AccountDataWipeTest, TheUnreadableSavesKeptAsideSurviveTheWipe) {
  Loaded();
  // Both names begin with that of a real data file, so the wipe must not delete by prefix.
  const std::vector<std::string> kept = {"data.dat.unreadable-20270301-100000",
                                         "dataBackUp.dat.unreadable-20270301-100000-2"};
  for (const auto& name : kept) std::ofstream(dir_ / name) << "the only copy of an older game";
  AccountDataWipe::ReloadAfterDeleteAcc({true, false, ""});
  for (const auto& name : kept) {
    EXPECT_EQ(engine::ReadFile(dir_ / name), "the only copy of an older game") << name;
  }
  EXPECT_FALSE(std::filesystem::exists(BackUpFile()));
}

TEST_F(AccountDataWipeTest, ACloudPostRequestIsServedAfterFifteenSecondsOfTheClock) {
  app_.reset();
  app_ = std::make_unique<engine::Application>();
  engine::GameObject::Create("GlobalTimer")->AddComponent<GlobalTimer>();
  auto* data = engine::GameObject::Create("DataController")->AddComponent<DataController>();
  app_->RunFrames(1);
  data->PrepareGameData();
  data->LoadLocalData();
  data->SaveData(true);
  app_->RunFor(10);
  EXPECT_TRUE(data->shouldPostData);
  app_->RunFor(7);
  EXPECT_FALSE(data->shouldPostData);
  // A new request waits its own fifteen seconds from the last post.
  data->SaveData(true);
  // This makes 27 seconds in all, about 12 after a first post at 15, so the second request is
  // still waiting.
  app_->RunFor(10);
  EXPECT_TRUE(data->shouldPostData);
}

}  // namespace
}  // namespace mk
