/*
 * Checks when an update panel is offered and how it goes away. The fixture loads the game data
 * first, and the tests then set versions and flags on that live DataController before calling
 * OfferIfNeeded. The showPopup flag is up while a panel is open and must be cleared on hiding.
 */
#include "core/startup/UpdateVersionPanel.h"
#include "core/store/StoreFixture.h"
#include "platform/Scene.h"

namespace mk {
namespace {

class UpdateVersionPanelTest : public testing::StoreFixture {
 public:
  DataController& data_ = Loaded();

  void NewerVersionOnOffer(bool obligatory) {
    data_.installedVersion = "1.0.0";
    data_.version.androidVersion = "1.1.0";
    data_.newUpdateData.show = true;
    data_.newUpdateData.obligatory = obligatory;
  }
};

TEST_F(UpdateVersionPanelTest, OfferedOnlyForANewerVersionToBeShownOncePerRun) {
  struct Case {
    const char* remote;
    bool show;
    bool offered;
  } cases[] = {{"1.1.0", true, true}, {"1.0.0", true, false}, {"0.9", true, false}, {"1.1.0", false, false}};
  for (const auto& c : cases) {
    // First_Play and the version data are set afresh for each case, so none depends on what an
    // earlier offer left behind.
    prefs_->SetInt("First_Play", 1);
    data_.installedVersion = "1.0.0";
    data_.version.androidVersion = c.remote;
    data_.newUpdateData.show = c.show;
    auto* panel = UpdateVersionPanel::OfferIfNeeded();
    EXPECT_EQ(panel != nullptr, c.offered) << c.remote;
    if (panel) {
      EXPECT_EQ(UpdateVersionPanel::OfferIfNeeded(), nullptr) << "offered twice";
      app_->DestroyImmediate(panel->gameObject());
    }
  }
}

TEST_F(UpdateVersionPanelTest, AnObligatoryUpdateHasNoCloseButton) {
  prefs_->SetInt("First_Play", 1);
  NewerVersionOnOffer(true);
  auto* panel = UpdateVersionPanel::OfferIfNeeded();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->animation, "Appear");
  EXPECT_FALSE(panel->buttonX->activeSelf());
  EXPECT_TRUE(data_.showPopup);
}

TEST_F(UpdateVersionPanelTest, AVoluntaryUpdateClosesAfterDisappearingAndClearsThePopupFlag) {
  prefs_->SetInt("First_Play", 1);
  NewerVersionOnOffer(false);
  engine::Ref<UpdateVersionPanel> panel(UpdateVersionPanel::OfferIfNeeded());
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->buttonX->activeSelf());
  std::string opened;
  // The added bar shows that the opener really ran, whatever address it was given.
  UpdateVersionPanel::SetUrlOpener([&](const std::string& url) { opened = url + "|"; });
  panel->OnClickNewVersion();
  EXPECT_EQ(opened, settings_.GetString("store.page_url") + "|");
  // The lambda refers to the local string, so it is removed before that string goes out of scope.
  UpdateVersionPanel::SetUrlOpener(nullptr);

  panel->OnHide();
  EXPECT_FALSE(data_.showPopup);
  EXPECT_EQ(panel->animation, "Disappear");
  // The panel outlives OnHide while it disappears: still there after 0.3 seconds, destroyed by
  // 0.5, when the Ref turns false.
  app_->RunFor(0.3);
  EXPECT_TRUE(panel);
  app_->RunFor(0.2);
  EXPECT_FALSE(panel);
}

}  // namespace
}  // namespace mk
