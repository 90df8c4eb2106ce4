/*
 * Checks the update prompt from its plain rules up to the popup on screen. The table tests call
 * the version comparison, the update decision and the link filter directly. The fixture tests
 * store a configuration reply, run the SDK start-up over it and then read the popup that the check
 * component holds. The link opener is static state shared by the whole process, so whoever
 * installs a recorder also resets it to null.
 */
#include <gtest/gtest.h>

#include "AnalyticsTestSupport.h"
#include "platform/GameObject.h"
#include "platform/ui/Text.h"
#include "sdk/core/ForceUpdateConfig.h"

namespace vantor {
namespace {

using nlohmann::json;
using Decision = CorePopupForceUpdate::Decision;

TEST(ForceUpdateVersion, CompareVersionComparesTheCommonNumericParts) {
  struct Case {
    const char* a;
    const char* b;
    int result;
  };
  // Parts are compared as numbers from the left, as far as both texts have them: 1.2.0 against
  // 1.10 is settled by 2 < 10, while 1.5.1 against 1.5 runs out of common parts and counts as
  // equal. An empty text, a part with letters (1.2-beta) or one with too many digits (99999999999)
  // yields -1, even where its leading digits look higher.
  const std::vector<Case> cases = {
      {"", "0.1.0", -1},   {"1.2.0", "1.10", -1}, {"2.0", "1.9.9", 1},      {"1.5", "1.4.9", 1},
      {"1.5.1", "1.5", 0}, {"1.5", "1.5", 0},     {"1.4", "1.5", -1},       {"1.2-beta", "1.1", -1},
      {"1.x", "1.0", -1},  {"10", "9", 1},        {"99999999999", "1", -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CorePopupForceUpdate::CompareVersion(c.a, c.b), c.result) << c.a << " vs " << c.b;
}

TEST(ForceUpdateVersion, TheMinimumForcesAndTheTargetOffersTheUpdate) {
  struct Case {
    const char* min;
    const char* target;
    const char* app;
    Decision decision;
  };
  // The minimum outranks the target: app 1.4 is below both 1.5 and 2.0 and gets OkOnly. A minimum
  // of 1.5.1 does not force app 1.5, because the third part has no counterpart. An empty limit
  // asks for nothing.
  const std::vector<Case> cases = {
      {"", "", "0.1.0", Decision::None},       {"1.5", "", "1.4.9", Decision::OkOnly},
      {"", "1.5", "1.4", Decision::OkCancel},  {"1.5.1", "", "1.5", Decision::None},
      {"1.5", "2.0", "1.4", Decision::OkOnly}, {"1.0", "1.2", "1.1", Decision::OkCancel},
  };
  for (const auto& c : cases) {
    ForceUpdateConfig config;
    config.v_core_popupUpdate_minVersion_android = c.min;
    config.v_core_popupUpdate_targetVersion_android = c.target;
    EXPECT_EQ(CorePopupForceUpdate::Decide(config, c.app), c.decision)
        << c.min << "/" << c.target << "/" << c.app;
  }
}

TEST(ForceUpdateLinkTest, OnlySecureStoreAddressesAreOpened) {
  std::vector<std::string> opened;
  ForceUpdateLink::SetOpener([&opened](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://store.example/app", true},
      {"market://details?id=com.marigold.kitchen", true},
      {"HTTPS://store.example/app", true},
      {"http://store.example/app", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https://a.example/$(reboot)\n", false},
      {"--help", false},
      {"", false},
  };
  for (const auto& [url, allowed] : cases) EXPECT_EQ(ForceUpdateLink::Open(url), allowed) << url;
  // Three of the ten addresses are allowed, so this also proves that a refused one does not reach
  // the opener.
  EXPECT_EQ(opened.size(), 3u);
  // The recorder refers to a local vector, so it must not stay installed once the test returns.
  ForceUpdateLink::SetOpener(nullptr);
}

class ForceUpdatePopupTest : public AnalyticsFixture {
 protected:
  ForceUpdatePopupTest() {
    // The recorder captures this, which is why the destructor has to take it out again before the
    // fixture's members are gone.
    ForceUpdateLink::SetOpener([this](const std::string& url) {
      opened_.push_back(url);
      return true;
    });
  }
  ~ForceUpdatePopupTest() override { ForceUpdateLink::SetOpener(nullptr); }

  // Start-up with the check hooked in, over a stored reply of `configs`.
  CorePopupForceUpdate* StartWith(const json& configs) {
    ConfigResponse reply;
    reply.configs = configs;
    // The reply has to be in the repository before start-up runs, because the check takes its
    // versions from there.
    VConfigRepo::Save(reply);
    UseSettings(false);  // the launch's fetch fails; the stored reply applies
    CorePopupForceUpdate::Init();
    VantorConfig::Install();
    VantorMain::Init();
    // EXPECT rather than ASSERT: the fatal form returns without a value and does not compile in a
    // function that returns a pointer.
    EXPECT_TRUE(RunUntil([] { return VantorMain::InitState() == ExecState::Succeed; }));
    app_->RunFrames(2);
    return VGameObj::Instance()->gameObject()->GetComponent<CorePopupForceUpdate>();
  }

  std::vector<std::string> opened_;
};

TEST_F(ForceUpdatePopupTest, NoConfiguredVersionShowsNoPopup) {
  auto* check = StartWith(json::object());
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->popup(), nullptr);
}

TEST_F(ForceUpdatePopupTest, TheForcedPopupOffersOnlyTheUpdateAndStaysOpen) {
  // The test app is version 0.1.0, so a minimum of 1.5 is decided at the first part, 0 < 1, and
  // forces the update.
  auto* check = StartWith({{"v_core_popupUpdate_minVersion_android", "1.5"}});
  ASSERT_NE(check, nullptr);
  VantorPopupForceUpdate* popup = check->popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->groupOk->activeSelf());
  EXPECT_FALSE(popup->groupOkCancel->activeSelf());
  popup->ButtonUpdate();
  // No store link is configured here, so the button falls back to the market address built on the
  // package name.
  EXPECT_EQ(opened_, (std::vector<std::string>{"market://details?id=com.marigold.kitchen"}));
  EXPECT_TRUE(popup->gameObject()->activeSelf());
}

TEST_F(ForceUpdatePopupTest, TheOptionalPopupOpensTheConfiguredLinkAndCancelHidesIt) {
  // Against app 0.1.0 the target 0.2 is decided at the second part, 1 < 2. With no minimum set,
  // the result is the popup that can be cancelled.
  auto* check = StartWith({{"v_core_popupUpdate_targetVersion_android", "0.2"},
                           {"v_core_popupUpdate_url_store_android", "https://store.example/mk"}});
  ASSERT_NE(check, nullptr);
  VantorPopupForceUpdate* popup = check->popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->groupOk->activeSelf());
  EXPECT_TRUE(popup->groupOkCancel->activeSelf());
  popup->ButtonUpdate();
  EXPECT_EQ(opened_, (std::vector<std::string>{"https://store.example/mk"}));
  popup->ButtonCancel();
  EXPECT_FALSE(popup->gameObject()->activeSelf());
}

TEST_F(ForceUpdatePopupTest, TextsComeFromTheEntryOfTheDevicesLanguageOnly) {
  auto* check = StartWith({{"v_core_popupUpdate_minVersion_android", "9"}});
  ASSERT_NE(check, nullptr);
  VantorPopupForceUpdate* popup = check->popup();
  ASSERT_NE(popup, nullptr);
  const std::string builtIn = popup->textTitle->text;
  // The members are language, cancel text, update text and title, in that order.
  const std::vector<LocalizeInfo> infos = {{"german", "Abbrechen", "Aktualisieren", "Neue Version"},
                                           {"German", "Abbrechen", "Aktualisieren", "Neue Version"}};
  // No entry is French, so the built-in texts must stay instead of being replaced by the first
  // entry.
  popup->UpdateUI(infos, "French");
  EXPECT_EQ(popup->textTitle->text, builtIn);
  popup->UpdateUI(infos, "German");
  EXPECT_EQ(popup->textTitle->text, "Neue Version");
  EXPECT_EQ(popup->textUpdate->text, "Aktualisieren");
  EXPECT_EQ(popup->textUpdate1->text, "Aktualisieren");
  EXPECT_EQ(popup->textCancel->text, "Abbrechen");
}

}  // namespace
}  // namespace vantor
