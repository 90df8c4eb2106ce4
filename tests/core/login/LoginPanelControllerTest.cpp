/*
 * Drives the login panel and the Apple sign-in through the real components, frame by frame, with
 * fakes for the outside services. The fixture installs its folders, preferences, settings and
 * analytics as process-wide objects, creates the scene objects and runs a frame; TearDown takes
 * the shared objects out again. Tests open the panel, call its click methods directly, and read
 * the current state, the preferences or the reload request. Delays are tested by running frames to
 * just before and just after the expected moment.
 */
#include <gtest/gtest.h>

#include "core/analytics/AnalyticsNames.h"
#include "core/config/FakeAnalytics.h"
#include "core/config/FirebaseServiceController.h"
#include "core/devtools/OfflineRemoteConfig.h"
#include "core/login/AccountTransactionController.h"
#include "core/login/AppleSignInController.h"
#include "core/login/LoginPanelController.h"
#include "core/login/SignInServices.h"
#include "core/startup/SceneController.h"
#include "core/store/DataController.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/ContentFolder.h"
#include "platform/DataFolder.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/Settings.h"
#include "platform/Time.h"
#include "platform/ui/Text.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace mk {
namespace {

// A platform sign-in that exists and answers as the test says.
class FakePlatformSignIn final : public IPlatformSignIn {
 public:
  // While this is empty, a state query answers through onError with stateError; a value makes it
  // answer through onState. Both answers come before the call returns.
  std::optional<CredentialState> state;
  std::string stateError = "keychain locked";
  SignInResult loginResult{true, true, "apple-user-7", ""};
  int logins = 0;
  int stateQueries = 0;

  bool IsSupported() const override { return true; }
  void Update() override {}
  void GetCredentialState(const std::string&, std::function<void(CredentialState)> onState,
                          std::function<void(const std::string&)> onError) override {
    ++stateQueries;
    if (state) {
      onState(*state);
    } else {
      onError(stateError);
    }
  }
  // Besides counting, this checks every request the game makes: the options value is 3 and the
  // nonce has 64 characters.
  void LoginWithAppleId(int options, const std::string& nonce,
                        std::function<void(SignInResult)> done) override {
    ++logins;
    EXPECT_EQ(options, 3);
    EXPECT_EQ(nonce.size(), 64u);
    done(loginResult);
  }
};

class LoginTest : public ::testing::Test {
 protected:
  // The shared services and folders are set before the components are created, so that whatever
  // these look up while starting finds the test's objects. The frame at the end lets them start
  // before the test body runs.
  void SetUp() override {
    engine::Time::Reset();
    engine::ContentFolder::SetPath(content_.Path());
    engine::DataFolder::SetPath(data_.Path());
    engine::PreferenceStore::SetCurrent(&prefs_);
    engine::Settings::SetCurrent(&settings_);
    FirebaseServiceController::SetAnalyticsService(analytics_);
    engine::GameObject::Create("Firebase")->AddComponent<FirebaseServiceController>();
    data_controller_ = engine::GameObject::Create("Data")->AddComponent<DataController>();
    app_.RunFrame(0.f);
  }
  // These settings are static and outlive the fixture. prefs_ and settings_ are members, so their
  // registered pointers would dangle in the next test if they were not reset.
  void TearDown() override {
    SignInServices::SetSocial(nullptr);
    SignInServices::SetPlatform(nullptr);
    LoginPanelController::SetGemFlyEffect(nullptr);
    engine::Assets::ClearRegistrations();
    FirebaseServiceController::SetAnalyticsService(nullptr);
    engine::Settings::SetCurrent(nullptr);
    engine::PreferenceStore::SetCurrent(nullptr);
    engine::DataFolder::SetPath({});
    engine::ContentFolder::SetPath({});
  }

  // Two frames of zero length let the new panel start without moving game time on, so delays
  // measured afterwards begin at zero. The result is null if no panel came up.
  LoginPanelController* OpenPanel() {
    AccountTransactionController::Instance()->SpawnLoginPanel();
    app_.RunFrames(2, 0.f);
    return LoginPanelController::Existing();
  }
  // Gives an empty name when the panel has no current state.
  std::string State(LoginPanelController* panel) const {
    engine::GameObject* state = panel->CurrentState();
    return state ? state->name() : "";
  }
  // Existing may return null; a missing scene controller counts as no reload requested.
  bool ReloadRequested() const {
    auto* scenes = SceneController::Existing();
    return scenes && scenes->isLoading;
  }

  // The order of the members matters. data_ has to exist before prefs_ opens its file inside it,
  // and app_ comes after prefs_ and settings_, so it is destroyed before them.
  OfflineRemoteConfigScope remote_;
  TempFolder content_;
  TempFolder data_;
  engine::PreferenceStore prefs_{data_ / "prefs.sqlite3"};
  engine::Settings settings_ =
      engine::Settings::LoadFrom(std::string(MK_SOURCE_DATA_DIR) + "/settings.json", data_ / "none.json", {});
  std::shared_ptr<FakeAnalytics> analytics_ = std::make_shared<FakeAnalytics>();
  engine::Application app_;
  DataController* data_controller_ = nullptr;
};

TEST_F(LoginTest, PanelOpensOnTheSignInChoice) {
  auto* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(State(panel), LoginPanelController::kChoiceState);
  EXPECT_FALSE(panel->CurrentState()->FindChild("AppleButton")->activeSelf());  // never shown
}

TEST_F(LoginTest, ClaimPaysThirtyGemsOnceAndReloadsThroughReset) {
  int flown = 0;
  LoginPanelController::SetGemFlyEffect([&](int amount, engine::Vec2) { flown += amount; });
  // 5 + 30 = 35 after two clicks: the second click pays nothing, flies no gems and logs no second
  // earning.
  data_controller_->SetGem(5);
  auto* panel = OpenPanel();
  panel->ShowNewAccountState();
  panel->OnClickClaim();
  panel->OnClickClaim();
  EXPECT_EQ(data_controller_->Gem(), 35);
  EXPECT_EQ(flown, 30);
  int earns = 0;
  for (const auto& e : analytics_->events) {
    // Find returns a pointer that may be null, so it is tested before the value is read as text.
    const auto* source = e.Find(AnalyticsParam::item_name);
    if (e.name == AnalyticsEvent::earn_virtual_currency && source &&
        std::get<std::string>(*source) == "gem_earn_login") {
      ++earns;
    }
  }
  EXPECT_EQ(earns, 1);

  // Brackets the delay: no reload after about 0.7 s, but one after about 0.8 s.
  app_.RunFor(0.7, 0.05f);
  EXPECT_FALSE(ReloadRequested());
  app_.RunFor(0.1, 0.05f);
  EXPECT_TRUE(ReloadRequested());
}

TEST_F(LoginTest, ContinueActsOnce) {
  auto* panel = OpenPanel();
  panel->ShowWelcomeBackState();
  panel->OnClickContinue();
  // Interaction is off as soon as the click returns, while the reload comes later, within the next
  // 0.55 s.
  EXPECT_FALSE(panel->canInteract);
  app_.RunFor(0.55, 0.05f);
  EXPECT_TRUE(ReloadRequested());
}

TEST_F(LoginTest, SocialSignInIsNotAvailableAndThePanelSaysSo) {
  auto* panel = OpenPanel();
  // No social service is installed by the fixture, so the default one answers. The fail state is
  // there right after the click, without a frame in between.
  panel->OnClickFacebookLogin();
  EXPECT_EQ(State(panel), LoginPanelController::kFailState);
  EXPECT_EQ(panel->failMessage->text, UnavailableSocialLoginSdk::kNotAvailable);
  EXPECT_FALSE(AccountTransactionController::IsLoggedInFB());
}

TEST_F(LoginTest, PlatformSignInIsNotAvailableAndThePanelSaysSo) {
  // The controller has to exist and have run a frame before the Apple button is used. No platform
  // service is set, so the default one gives the message.
  engine::GameObject::Create("Apple")->AddComponent<AppleSignInController>();
  app_.RunFrame(0.f);
  auto* panel = OpenPanel();
  panel->OnClickLoginApple();
  EXPECT_EQ(State(panel), LoginPanelController::kFailState);
  EXPECT_EQ(panel->failMessage->text, UnavailablePlatformSignIn::kNotAvailable);
}

TEST_F(LoginTest, LogOutWithoutASignedInUserStillReloads) {
  auto* panel = OpenPanel();
  panel->OnClickLogOut();
  // Here the reload is requested by the click itself, without the delay of claiming or continuing.
  EXPECT_TRUE(ReloadRequested());
  app_.RunFor(0.1, 0.05f);  // the second request is ignored while the first runs
  EXPECT_TRUE(ReloadRequested());
}

TEST_F(LoginTest, AppleFlagCountsAsSignedIn) {
  EXPECT_FALSE(AccountTransactionController::IsLoggedIn());
  // The stored flag alone decides this; no sign-in controller or user id is set up.
  prefs_.SetInt("LoginApple", 1);
  EXPECT_TRUE(AccountTransactionController::IsLoggedIn());
}

TEST_F(LoginTest, DeleteAccountChangesNothing) {
  data_controller_->SetGem(12);
  auto* panel = OpenPanel();
  // Compares the number of stored entries, so it notices added or removed keys but not a changed
  // value.
  const auto prefsBefore = prefs_.Entries().size();
  panel->OnBtnDeleteAccountClick();
  EXPECT_EQ(data_controller_->Gem(), 12);
  EXPECT_EQ(prefs_.Entries().size(), prefsBefore);
  EXPECT_EQ(State(panel), LoginPanelController::kChoiceState);
}

TEST_F(LoginTest, CloseDestroysThePanelAfterItsAnimation) {
  // The Ref turns false once the panel is destroyed, where a plain pointer would be left dangling.
  // The panel is still there after about 0.45 s and gone after about 0.55 s.
  engine::Ref<LoginPanelController> panel(OpenPanel());
  panel->OnClickClose();
  app_.RunFor(0.45, 0.05f);
  EXPECT_TRUE(panel);
  app_.RunFor(0.1, 0.05f);
  EXPECT_FALSE(panel);
}

// Starts from a player who signed in with Apple earlier: the flag and a user id are stored, and
// the fake platform is installed. The quick sign-in runs when the controller starts, so a test
// sets the platform's answer and any log capture first and calls StartApple last.
class QuickSignInTest : public LoginTest {
 protected:
  void SetUp() override {
    LoginTest::SetUp();
    SignInServices::SetPlatform(platform_);
    prefs_.SetInt("LoginApple", 1);
    prefs_.SetString("AppleUserId", "apple-user-1");
  }
  AppleSignInController* StartApple() {
    auto* apple = engine::GameObject::Create("Apple")->AddComponent<AppleSignInController>();
    app_.RunFrame(0.f);
    return apple;
  }
  std::shared_ptr<FakePlatformSignIn> platform_ = std::make_shared<FakePlatformSignIn>();
};

// A failed quick sign-in during play must not reload the player data.
TEST_F(QuickSignInTest, FailureIsReportedAndTheGameStaysAsItIs) {
  // The fake has no state set, so the query fails with "keychain locked". The same GameData
  // pointer, the 77 gems and the still empty item list together show that nothing was loaded
  // again.
  data_controller_->SetGem(77);
  GameData* before = data_controller_->GetGameData();
  auto* panel = OpenPanel();
  LogCapture log;
  StartApple();
  EXPECT_EQ(platform_->stateQueries, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Quick Login Failed keychain locked"));
  EXPECT_EQ(State(panel), LoginPanelController::kFailState);
  EXPECT_EQ(panel->failMessage->text, "keychain locked");
  EXPECT_EQ(data_controller_->GetGameData(), before);
  EXPECT_EQ(data_controller_->Gem(), 77);
  EXPECT_TRUE(data_controller_->ItemDataBases.empty());
}

TEST_F(QuickSignInTest, FailureWithoutAPanelIsOnlyLogged) {
  LogCapture log;
  StartApple();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Quick Login Failed keychain locked"));
  EXPECT_EQ(LoginPanelController::Existing(), nullptr);
}

TEST_F(QuickSignInTest, RevokedOrMissingUserStartsAFullSignInThatStoresTheUserId) {
  // Each round puts back the old user id, because the sign-in of the round before replaced it with
  // apple-user-7. The count is reset for the same reason, and the controller is destroyed so that
  // the next round starts with a new one.
  for (auto state : {IPlatformSignIn::CredentialState::Revoked, IPlatformSignIn::CredentialState::NotFound}) {
    platform_->state = state;
    platform_->logins = 0;
    prefs_.SetString("AppleUserId", "apple-user-1");
    auto* apple = StartApple();
    EXPECT_EQ(platform_->logins, 1);
    EXPECT_EQ(prefs_.GetString("AppleUserId"), "apple-user-7");
    engine::Application::Current().DestroyImmediate(apple->gameObject());
  }
}

TEST_F(QuickSignInTest, AuthorizedUserNeedsNothingMore) {
  platform_->state = IPlatformSignIn::CredentialState::Authorized;
  StartApple();
  EXPECT_EQ(platform_->logins, 0);
}

TEST_F(QuickSignInTest, NoQuickSignInWithoutTheAppleFlag) {
  // The user id is still stored, so this shows that the flag is what starts the query.
  prefs_.DeleteKey("LoginApple");
  StartApple();
  EXPECT_EQ(platform_->stateQueries, 0);
}

}  // namespace
}  // namespace mk
