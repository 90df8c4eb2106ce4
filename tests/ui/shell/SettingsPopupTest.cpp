/*
 * Runs the settings popups against a loaded store and a hub without the merge screen, calling
 * their click handlers directly instead of sending taps. Results are read from the widgets' active
 * state, the stored preferences and the player's data. The link opener is replaced for the length
 * of a test, so a popup that opens a link only adds it to a list.
 */
#include "platform/ui/Controls.h"
#include "ui/settings/Links.h"
#include "ui/settings/SettingPanelController.h"
#include "ui/settings/SettingsPopups.h"
#include "ui/shell/ShellFixture.h"

namespace mk {
namespace {

class SettingsPopupTest : public testing::ShellFixture {
 public:
  SettingsPopupTest() : ShellFixture(false) {
    Links::SetOpener([this](const std::string& url) {
      opened_.push_back(url);
      return true;
    });
  }
  // The opener captures this fixture, so it must be taken out before the fixture dies.
  ~SettingsPopupTest() override { Links::SetOpener(nullptr); }
  std::vector<std::string> opened_;
};

TEST_F(SettingsPopupTest, TheDeveloperPanelStaysHiddenOffTheTestDevicesAndItsButtonsAddNothing) {
  auto* settings = SettingPanelController::Spawn();
  app_->RunFrames(1);
  EXPECT_FALSE(settings->cheatPanel->activeSelf());
  EXPECT_FALSE(settings->saveProgressBtn->activeSelf());
  // The balance is read before the attempt: the call must both report false and leave the gold as
  // it was.
  const int coins = data_.Gold();
  settings->addCoinGemInputField->SetText("500");
  EXPECT_FALSE(settings->OnClickAddCoinBtn());
  EXPECT_EQ(data_.Gold(), coins);
}

TEST_F(SettingsPopupTest, ThreeStarsAndContinueStoreTheRatingAndOpenTheFeedbackPopup) {
  auto* rate = RateUsController::Spawn(true);
  rate->OnClickStar(3);
  EXPECT_FALSE(rate->goBtn->activeSelf());
  EXPECT_TRUE(rate->feedBackBtn->activeSelf());
  rate->OnClickContinue();
  EXPECT_EQ(prefs_->GetInt("rating", 0), 3);
  ASSERT_NE(BasePanel::GetCurrentBasePanel(), nullptr);
  EXPECT_EQ(BasePanel::GetCurrentBasePanel()->gameObject()->name(), FeedbackController::kObjectName);
  // Below five stars the popup may open by itself again; at five it may not.
  EXPECT_NE(RateUsController::Spawn(false), nullptr);
  // Spawn(true) brings the popup up on request, while Spawn(false) stands for opening by itself
  // and returns null once the stored rating is 5.
  auto* again = RateUsController::Spawn(true);
  again->OnClickStar(5);
  again->OnClick5Stars();
  EXPECT_EQ(prefs_->GetInt("rating", 0), 5);
  EXPECT_EQ(RateUsController::Spawn(false), nullptr);
}

TEST_F(SettingsPopupTest, TheGiftCodeSaysItIsNotAvailableAndGrantsNothing) {
  auto* gift = GiftCodePanel::Spawn();
  gift->inputField->SetText("ABC");
  // The button is read after 1.2 s of frames, not straight after SetText. Three characters leave
  // it disabled and four enable it.
  app_->RunFor(1.2);
  EXPECT_FALSE(gift->redeemBtn->GetComponent<engine::ui::Button>()->interactable);
  gift->inputField->SetText("ABCD");
  app_->RunFor(1.2);
  EXPECT_TRUE(gift->redeemBtn->GetComponent<engine::ui::Button>()->interactable);
  const int gems = data_.Gem();
  gift->OnClickRedeem();
  EXPECT_TRUE(gift->failState->activeSelf());
  EXPECT_EQ(data_.Gem(), gems);
}

}  // namespace
}  // namespace mk

namespace mk {
namespace {

TEST_F(SettingsPopupTest, CompletingOrdersMarksTheTableUpToTheTypedIdAndAnUnknownIdChangesNothing) {
  ASSERT_GE(data_.ListGameTasks.size(), 3u);
  // Taken before the unknown id is tried, to prove that the failed call marks nothing on its way
  // through the table.
  const auto before = data_.gameData->DoneTasks;
  EXPECT_FALSE(SettingPanelController::CompleteTasksUpTo("no_such_order"));
  EXPECT_EQ(data_.gameData->DoneTasks, before);
  const std::string third = data_.ListGameTasks[2].TaskID;
  EXPECT_TRUE(SettingPanelController::CompleteTasksUpTo(third));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(data_.IsDoneTask(data_.ListGameTasks[i].TaskID)) << i;
  // Index 2 completes entries 0 to 2. A fourth entry, when the table has one, must stay open,
  // which shows that the marking stops at the typed id.
  if (data_.ListGameTasks.size() > 3) {
    EXPECT_FALSE(data_.IsDoneTask(data_.ListGameTasks[3].TaskID));
  }
  EXPECT_TRUE(data_.gameData->CurrentTasks.empty());
}

}  // namespace
}  // namespace mk
