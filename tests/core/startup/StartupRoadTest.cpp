/*
 * Drives the startup road inside one process: first scene, splash, consent, ad layer
 * initialisation and first game scene, then later scene switches. The fixture routes the data load
 * hook to the real DataController; tests boot an application, move it on by simulated seconds and
 * read scene, bar and ad state between steps. The ad layer, the consent service, the clock and the
 * service hooks are shared static state, so the fixture resets them. A stored consent answer
 * decides whether the popup holds the road.
 */
#include <gtest/gtest.h>

#include "core/config/FirebaseServiceController.h"
#include "core/messaging/MessageManager.h"
#include "core/startup/ConsentService.h"
#include "core/startup/ConsentStore.h"
#include "core/startup/LoadingSceneController.h"
#include "core/startup/SceneController.h"
#include "core/startup/StartupScenes.h"
#include "core/startup/UMPManager.h"
#include "core/store/StoreFixture.h"
#include "monetization/AdsController.h"
#include "monetization/IronSourceAdsController.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "support/TestServices.h"
#include "ui/startup/ConsentPopup.h"

namespace mk {
namespace {

// Counts OnLoadingCompleted.
class CompletionCounter final : public engine::Component, public IMessageHandle {
 public:
  int count = 0;
  void Handle(const Message&) override { ++count; }

 protected:
  void Start() override {
    MessageManager::Instance()->AddSubcriber(WexelMessageType::OnLoadingCompleted, this);
  }
};

class StartupRoadTest : public testing::StoreFixture {
 public:
  StartupRoadTest() {
    StartupScenes::Register();
    auto& hooks = TestServices::Get();
    hooks.loadData = [](bool flag) { DataController::Instance()->LoadData(flag); };
    IronSourceAdsController::ResetForTests();
    IConsentService::SetCurrent(nullptr);
    engine::Time::Reset();
  }
  ~StartupRoadTest() override {
    // Ends the application first, while the hooks it ran with are still in place, and then puts
    // the test set of services back.
    app_.reset();
    TestServices::Install();
    IronSourceAdsController::ResetForTests();
    engine::Time::Reset();
  }

  void Boot() {
    // Assigning alone would construct the new Application while the old one still exists; the
    // reset keeps the two from overlapping.
    app_.reset();
    app_ = std::make_unique<engine::Application>();
    engine::SceneManager::LoadScene(StartupScenes::kFirstScene);
    app_->RunFrames(1);
  }

  void RunSeconds(double seconds) { app_->RunFor(seconds); }

  std::string Active() {
    auto* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : "";
  }

  // From the first scene to the consent popup.
  void ToConsent() {
    Boot();
    RunSeconds(3.2);
    RunSeconds(0.5);
  }

  // Needs a booted application. The object is kept across scene loads so one counter sees several
  // transitions, and the extra frame lets Start subscribe before the caller requests a scene.
  CompletionCounter* Counter() {
    auto* go = engine::GameObject::Create("Counter");
    engine::SceneManager::DontDestroyOnLoad(go);
    auto* counter = go->AddComponent<CompletionCounter>();
    app_->RunFrames(1);
    return counter;
  }
};

TEST_F(StartupRoadTest, TheFirstSceneWaitsThenSplashFillsALittleOverAQuarterIn31Steps) {
  Boot();
  RunSeconds(3.0);
  EXPECT_EQ(Active(), StartupScenes::kFirstScene);
  RunSeconds(0.2);
  EXPECT_EQ(Active(), "Splash");
  RunSeconds(2.0);
  auto* switcher = SceneController::Existing();
  ASSERT_NE(switcher, nullptr);
  EXPECT_EQ(switcher->FirstQuarterSteps(), 31);
  // The consent popup holds the road here; the bar ends a little above a quarter.
  float left = 1.5f;
  // Repeats the subtraction in float instead of using a rounded constant. Thirty exact steps of
  // 0.05 would empty 1.5, but 31 are expected, which leaves left near -0.05 and the bar at 1.55 *
  // 0.25 / 1.5, about 0.258 of kBarWidth, inside the two bounds below.
  for (int i = 0; i < 31; ++i) left -= 0.05f;
  EXPECT_FLOAT_EQ(switcher->BarWidth(), (1.5f - left) * 0.25f / 1.5f * StartupScenes::kBarWidth);
  EXPECT_GT(switcher->BarWidth(), 0.25f * StartupScenes::kBarWidth);
  EXPECT_LT(switcher->BarWidth(), 0.26f * StartupScenes::kBarWidth);
  EXPECT_FLOAT_EQ(switcher->star->GetComponent<engine::ui::RectTransform>()->anchoredPosition().x,
                  switcher->BarWidth());
}

TEST_F(StartupRoadTest, TheFirstGameSceneLoadBringsTheBarToAFifthThenFillsIt) {
  ConsentStore::Store(true);
  Boot();
  RunSeconds(3.15);
  auto* switcher = SceneController::Existing();
  ASSERT_NE(switcher, nullptr);
  std::vector<float> widths;
  // 240 frames of 1/60 second cover four seconds, by which time the game scene must be up and the
  // curtain gone. Sampling after every frame lets the order of the widths be checked.
  for (int frame = 0; frame < 240; ++frame) {
    app_->RunFrame(1.f / 60.f);
    widths.push_back(switcher->BarWidth());
  }
  // The request stops the first-quarter fill early here (the data loads at
  // once), so the bar grows to a fifth, then fills.
  const float fifth = 0.2f * StartupScenes::kBarWidth;
  // Takes the first sample within one unit of a fifth. Samples before it must be narrower, those
  // from it on must not shrink, and the last must be the full width.
  const auto atFifth =
      std::find_if(widths.begin(), widths.end(), [&](float w) { return std::abs(w - fifth) < 1.f; });
  ASSERT_NE(atFifth, widths.end());
  EXPECT_TRUE(std::all_of(widths.begin(), atFifth, [&](float w) { return w < fifth; }));
  EXPECT_TRUE(std::is_sorted(atFifth, widths.end()));
  EXPECT_FLOAT_EQ(widths.back(), StartupScenes::kBarWidth);
  EXPECT_FALSE(switcher->loadCanvas->activeSelf());
  EXPECT_EQ(Active(), "Decoration");
}

TEST_F(StartupRoadTest, ConsentPausesTheGameAndTheAnswerIsWhatTheAdLayerIsTold) {
  for (bool accept : {true, false}) {
    SCOPED_TRACE(accept);
    // Both rounds share one fixture, so the stored answer and the ad layer's state are cleared
    // first; with the accepted answer still stored, the second round would show no popup.
    prefs_->DeleteAll();
    IronSourceAdsController::ResetForTests();
    ToConsent();
    auto* popup = ConsentPopup::Showing();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_FALSE(IronSourceAdsController::IsInitialized());
    RunSeconds(5);
    EXPECT_EQ(Active(), "Splash");
    // The answer takes effect inside the click: time scale, ad layer and stored consent are
    // checked before another frame runs.
    accept ? popup->OnClickAccept() : popup->OnClickDecline();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_TRUE(IronSourceAdsController::IsInitialized());
    EXPECT_EQ(IronSourceAdsController::ConsentGiven(), accept);
    EXPECT_EQ(ConsentStore::AdsConsentGiven(), accept);
    RunSeconds(3);
    EXPECT_EQ(Active(), "Decoration");
    EXPECT_EQ(SceneController::Existing()->currentScene, "Decoration");
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Splash"), nullptr);
  }
}

TEST_F(StartupRoadTest, AStoredAnswerIsNotAskedAgain) {
  ConsentStore::Store(false);
  ToConsent();
  EXPECT_EQ(ConsentPopup::Showing(), nullptr);
  EXPECT_TRUE(IronSourceAdsController::IsInitialized());
  EXPECT_FALSE(IronSourceAdsController::ConsentGiven());
}

TEST_F(StartupRoadTest, RemoteCmpTypeZeroSkipsTheConsentRequestAndNeverPauses) {
  struct CountingConsent final : IConsentService {
    int requests = 0;
    void RequestConsentInfoUpdate(const RequestParameters&, Done done) override {
      ++requests;
      done("");
    }
    void LoadAndShowConsentFormIfRequired(Done done) override { done(""); }
    bool CanRequestAds() const override { return true; }
  };
  auto consent = std::make_shared<CountingConsent>();
  IConsentService::SetCurrent(consent);
  TestServices::Get().showConsent = [] {
    // The hook runs when the road reaches consent and DataController exists, so the type can be
    // set just before ShowUMP acts on it.
    DataController::Existing()->remoteCMP.type = "0";
    UMPManager::Instance()->ShowUMP();
  };
  ToConsent();
  EXPECT_EQ(consent->requests, 0);
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  EXPECT_TRUE(IronSourceAdsController::IsInitialized());
  IConsentService::SetCurrent(nullptr);
}

TEST_F(StartupRoadTest, AConsentServiceErrorStillContinuesTheRoad) {
  struct FailingConsent final : IConsentService {
    // The non-empty message reports the failure; the road must still reach Decoration, with the ad
    // layer told that consent was not given.
    void RequestConsentInfoUpdate(const RequestParameters&, Done done) override { done("no network"); }
    void LoadAndShowConsentFormIfRequired(Done done) override { done(""); }
    bool CanRequestAds() const override { return false; }
  };
  IConsentService::SetCurrent(std::make_shared<FailingConsent>());
  ToConsent();
  RunSeconds(3);
  EXPECT_EQ(Active(), "Decoration");
  EXPECT_FALSE(IronSourceAdsController::ConsentGiven());
  IConsentService::SetCurrent(nullptr);
}

TEST_F(StartupRoadTest, TheFirstSceneChoice) {
  struct Case {
    int level, coin;
    const char* scene;
  } cases[] = {
      {1, 1, "Decoration"}, {3, 1, "Decoration"}, {4, 1, "Merge"}, {4, 0, "Decoration"}, {12, 1, "Merge"}};
  for (const auto& c : cases) EXPECT_EQ(UMPManager::ChooseFirstScene(c.level, c.coin), c.scene) << c.level;
}

TEST_F(StartupRoadTest, EveryTransitionEndsWithExactlyOneCompletionAndRequestsDuringOneAreDropped) {
  ConsentStore::Store(true);
  ToConsent();
  auto* counter = Counter();
  RunSeconds(3);
  ASSERT_EQ(Active(), "Decoration");
  EXPECT_EQ(counter->count, 1);
  auto* switcher = SceneController::Existing();

  switcher->LoadScene("Merge", true, true);
  EXPECT_TRUE(switcher->isLoading);
  switcher->LoadScene("Decoration", true, true);  // dropped
  RunSeconds(0.5);
  EXPECT_NE(engine::SceneManager::FindObjectOfType<LoadingSceneController>(), nullptr);
  RunSeconds(3);
  EXPECT_EQ(Active(), "Merge");
  EXPECT_EQ(counter->count, 2);
  EXPECT_FALSE(switcher->isLoading);
  EXPECT_EQ(engine::SceneManager::GetSceneByName("Loading"), nullptr);
  EXPECT_EQ(engine::SceneManager::GetSceneByName("Decoration"), nullptr);

  // Both flags false names no transition and must not lock the switcher.
  switcher->LoadScene("Reset", false, false);
  EXPECT_FALSE(switcher->isLoading);
  RunSeconds(1);
  EXPECT_EQ(counter->count, 2);

  // "Reset" behind the curtain, then on to the configured game scene from it.
  switcher->LoadScene("Reset", true, false);
  // Reset accounts for two transitions, its own and the one that follows to kAfterReset, so the
  // count goes from 2 to 4.
  RunSeconds(8);
  EXPECT_EQ(Active(), StartupScenes::kAfterReset);
  EXPECT_EQ(engine::SceneManager::GetSceneByName("Reset"), nullptr);
  EXPECT_EQ(counter->count, 4);
  EXPECT_EQ(switcher->CompletedTransitions(), 4);
}

TEST_F(StartupRoadTest, AForcedRequestStopsTheRunningTransitionAndRunsItsOwn) {
  ConsentStore::Store(true);
  ToConsent();
  RunSeconds(3);
  // Subscribed after the first game scene is up, so the count of 1 covers just the two Merge
  // requests and shows that the interrupted one sent no completion of its own.
  auto* counter = Counter();
  auto* switcher = SceneController::Existing();
  switcher->LoadScene("Merge", true, true);
  RunSeconds(0.1);
  switcher->ForceLoadScene("Merge", true, true);
  RunSeconds(4);
  EXPECT_EQ(Active(), "Merge");
  EXPECT_EQ(counter->count, 1);
  EXPECT_FALSE(switcher->isLoading);
}

}  // namespace
}  // namespace mk
