/*
 * Follows the remote configuration from the start-up request through the stored reply to the typed
 * blocks and the fields that event records carry. A test sets the server's reply or saves one
 * straight into the repository, then runs start-up, often over several launches. The stored reply
 * outlives a relaunch through the data pool. Typed blocks and the assignment text are cached, so a
 * test that changes the reply within one launch resets them before reading again.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "AnalyticsTestSupport.h"
#include "sdk/analytics/VantorLogs.h"
#include "sdk/core/ForceUpdateConfig.h"
#include "sdk/core/VTime.h"
#include "support/LogCapture.h"

namespace vantor {
namespace {

using nlohmann::json;

// A loopback port that is bound but never listens, so a connection is refused.
class RefusingPort {
 public:
  RefusingPort() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in the zeroed address is 0, so the system picks a free one, and getsockname is
    // needed to learn which. Without a call to listen, a connection to it is refused.
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  // The socket stays bound for the object's lifetime, so the port cannot be handed to another
  // program that might answer.
  ~RefusingPort() { close(fd_); }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

class VantorConfigTest : public AnalyticsFixture {
 protected:
  // The launch's start-up with the configuration step; true once it has ended.
  bool RunStartUp() {
    // The configuration step has to be hooked in before Init runs the start-up steps.
    VantorConfig::Install();
    VantorMain::Init();
    return RunUntil([] { return VantorMain::InitState() == ExecState::Succeed; });
  }
  void Relaunch() {
    // Stopping first gets the state written to the store, so the new launch starts from it and not
    // from an empty one.
    Shutdown(true);
    Launch();
  }
  // Gives null if no reply has been stored.
  static json StoredReply() {
    return VDataPool::Instance().GetOrDefault<Json>(VConfigRepo::kStoreKey, nullptr);
  }

  // The field "gone" has no value under configs on purpose. It must stay in the stored list but
  // drop out of the testing values and the assignment text.
  static constexpr const char* kReply =
      R"({"runningAbTesting":"exp-7","abTestingFields":["a","b","gone"],"campaignMeta":{"c1":true},)"
      R"("configs":{"a":1,"b":"x","vCoreAnalyticTesting":true,"v_core_popupUpdate_minVersion_android":"1.5"}})";
};

TEST_F(VantorConfigTest, TheFirstRequestCarriesTheInstallsFactsInOrder) {
  VPlayerInfoRepo::SelfDefine::AddProperty("level", 44);
  // Both properties are added in a row but land apart: level has its own place after accountId,
  // while cohort follows the last built-in property.
  VPlayerInfoRepo::SelfDefine::AddProperty("cohort", "b");
  ASSERT_TRUE(RunStartUp());
  const auto requests = server_.Requests(kAbPath);
  ASSERT_EQ(requests.size(), 1u);
  const std::string firstLogin = std::to_string(VPlayerInfoRepo::FirstLogInMillis());
  // The body is compared as text, because parsing would sort the members and hide a change of
  // order. Only the first login time differs between runs, so it is spliced in.
  EXPECT_EQ(
      requests[0].body,
      R"({"runningAbTesting":null,"packageName":"com.marigold.kitchen","abTestingConfigs":{},"campaignMeta":{},)"
      R"("properties":{"platform":"android","appversion":"0.1.0","deviceId":"android-id-1234",)"
      R"("deviceName":"test-box","deviceOs":"linux 6.1","firstLogin":)" +
          firstLogin +
          R"(,"installVersion":"0.1.0","accountId":"android-id-1234","level":44,"adLtv":null,)"
          R"("interAdCount":0,"rewardAdCount":0,"inAppCount":0,"inAppMax":0.0,"inAppTotal":0.0,)"
          R"("inAppCurrency":"unknown","retentionDay":0,"cohort":"b"}})");
  EXPECT_EQ(requests[0].headers.at("Content-Type").rfind("application/json", 0), 0u);
}

TEST_F(VantorConfigTest, TheRequestWritesNumbersAsTheRecordsDo) {
  VConfigRepo::Save(ConfigResponse::FromJson(
      json::parse(R"({"abTestingFields":["rate","n"],"configs":{"rate":0.00001,"n":3}})")));
  VPlayerInfoRepo::Ad::SetAdLtv(0.00002);
  VPlayerInfoRepo::SelfDefine::AddProperty("share", 0.5);
  // Building the record is enough to count the purchase, it is not sent. The amount is a decimal,
  // so 120.50 keeps its final zero where a double would print 120.5.
  VInAppLog("p", *Decimal::Parse("120.50"), "USD", "shop", "t", std::nullopt, 1, std::nullopt);
  Relaunch();  // the lifetime value comes back from the store
  ASSERT_TRUE(RunStartUp());
  const std::string body = server_.Requests(kAbPath).at(0).body;
  // Small numbers must appear in the form 1E-05, with a capital E and two exponent digits. The
  // searches run on the raw text, since a parsed number no longer shows how it was written.
  for (const char* member :
       {R"("abTestingConfigs":{"rate":1E-05,"n":3})", R"("adLtv":2E-05)",
        R"("inAppMax":120.50,"inAppTotal":120.50,"inAppCurrency":"USD")", R"("share":0.5)"}) {
    EXPECT_NE(body.find(member), std::string::npos) << member << " in " << body;
  }
  const std::string record = ToJsonText(VEventLog("e", std::nullopt, std::nullopt).ToDictionary());
  EXPECT_NE(record.find(R"("inAppLtv":120.50,"maxInApp":120.50)"), std::string::npos) << record;
  EXPECT_NE(record.find(R"("adLtv":2E-05)"), std::string::npos) << record;
}

TEST_F(VantorConfigTest, OneRequestPerLaunchWhateverTheOutcomeAndStartUpNeverHangs) {
  struct Case {
    const char* name;
    IngestServer::Reply reply;
    ExecState state;
  };
  // A status of 200 is not enough for success: the body must be a JSON object, and its configs
  // must be an object too, not an array.
  const std::vector<Case> cases = {
      {"server error", {500, "oops"}, ExecState::Failed},
      {"empty success", {200, ""}, ExecState::Failed},
      {"null success", {200, "null"}, ExecState::Failed},
      {"not json", {200, "<html>"}, ExecState::Failed},
      {"wrong shape", {200, R"({"configs":[1,2]})"}, ExecState::Failed},
      {"good", {200, kReply}, ExecState::Succeed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server_.SetReply(kAbPath, c.reply);
    const auto before = server_.Count(kAbPath);
    ASSERT_TRUE(RunStartUp());
    // Returns the outcome of the fetch this launch has already made. The request count below would
    // be two if it asked again.
    EXPECT_EQ(VantorConfig::UpdateFromNet(), c.state);
    VantorMain::Init();  // a second start in the same launch asks nothing
    app_->RunFrames(30);
    EXPECT_EQ(server_.Count(kAbPath), before + 1);
    // The limit of one request holds per launch, so the next case needs a new one.
    Relaunch();
  }
}

TEST_F(VantorConfigTest, ARefusedConnectionFailsTheFetchOnce) {
  RefusingPort refusing;
  UseSettings(true, {"sdk.ab_base_url=http://127.0.0.1:" + std::to_string(refusing.port())});
  ASSERT_TRUE(RunStartUp());
  EXPECT_EQ(VantorConfig::UpdateFromNet(), ExecState::Failed);
  // Nothing was stored before, so a failed fetch leaves the values empty, and start-up still ends.
  EXPECT_TRUE(VConfigRepo::Configs().empty());
}

TEST_F(VantorConfigTest, AFailedOrEmptyReplyKeepsTheStoredOne) {
  server_.SetReply(kAbPath, {200, kReply});
  ASSERT_TRUE(RunStartUp());
  Relaunch();
  // Each of these comes with status 200. An empty text, a null and plain blanks must all count as
  // failure, or they would wipe the stored assignment.
  for (const char* bad : {"", "null", "  "}) {
    server_.SetReply(kAbPath, {200, bad});
    ASSERT_TRUE(RunStartUp());
    EXPECT_EQ(VantorConfig::UpdateFromNet(), ExecState::Failed);
    EXPECT_EQ(VConfigRepo::RunningAbTesting(), "exp-7");
    EXPECT_EQ(StoredReply()["runningAbTesting"], "exp-7");
    Relaunch();
  }
}

TEST_F(VantorConfigTest, TheReplyIsStoredWithItsViewsAndCarriedIntoTheNextLaunch) {
  server_.SetReply(kAbPath, {200, kReply});
  int raised = 0;
  AnalyticConfigs::AssignEvent();
  // Reading the switch now caches the default. The true value after start-up then proves that the
  // update event made it read again.
  EXPECT_FALSE(AnalyticConfigs::Instance()->vCoreAnalyticTesting);
  VantorConfig::OnUpdateFromNet().Add([&raised] { ++raised; });
  ASSERT_TRUE(RunStartUp());
  // The event is waited for separately, because it may arrive after start-up has reported success.
  ASSERT_TRUE(RunUntil([&raised] { return raised == 1; }));
  EXPECT_TRUE(AnalyticConfigs::Instance()->vCoreAnalyticTesting);  // re-read on the main thread
  const json stored = StoredReply();
  EXPECT_EQ(stored["AbTestingField"], json::parse(R"(["a","b","gone"])"));
  EXPECT_EQ(stored["Configs"]["b"], "x");
  EXPECT_EQ(stored["CampaignMeta"]["c1"], true);
  const auto testing = VConfigRepo::TestingConfigs();
  ASSERT_EQ(testing.size(), 2u);  // "gone" is not among the values
  // Four values less the tested a and b leave the analytics switch and the minimum version.
  EXPECT_EQ(VConfigRepo::NonTestConfigs().size(), 2u);
  EXPECT_EQ(VantorConfig::Instance<ForceUpdateConfig>()->v_core_popupUpdate_minVersion_android, "1.5");
  // Each tested field gives name:value, joined by an underscore in the order of the field list.
  EXPECT_EQ(VantorConfig::AbTestingString(), "a:1_b:x");

  Relaunch();
  // Checked before start-up runs, so the text can only come from the stored reply and not from a
  // new fetch.
  EXPECT_EQ(VantorConfig::AbTestingString(), "a:1_b:x");
  ASSERT_TRUE(RunStartUp());
  const json second = json::parse(server_.Requests(kAbPath).back().body);
  EXPECT_EQ(second["runningAbTesting"], "exp-7");
  EXPECT_EQ(second["abTestingConfigs"], json::parse(R"({"a":1,"b":"x"})"));
  EXPECT_EQ(second["campaignMeta"], json::parse(R"({"c1":true})"));
}

TEST_F(VantorConfigTest, RecordsCarryTheAssignmentAndKeepTheLaunchsFirstAbText) {
  ConfigResponse old = ConfigResponse::FromJson(
      json::parse(R"({"runningAbTesting":"exp-1","abTestingFields":["a"],"configs":{"a":0}})"));
  VConfigRepo::Save(old);
  VantorConfig::Install();
  // This first record fixes the assignment text for the launch at a:0, taken from the stored
  // reply.
  VResourceLog first(FlowType::Source, "coin", "Coin", "x", 1, std::nullopt);
  EXPECT_EQ(first.abTestingVariable, "exp-1");
  EXPECT_EQ(first.abTestingValue, "a:0");
  server_.SetReply(kAbPath, {200, kReply});
  ASSERT_TRUE(RunStartUp());
  VResourceLog second(FlowType::Source, "coin", "Coin", "x", 1, std::nullopt);
  EXPECT_EQ(second.abTestingVariable, "exp-7");
  // The variable follows the new reply, but the text stays at a:0, although the new values alone
  // would give a:1_b:x.
  EXPECT_EQ(second.abTestingValue, "a:0");
}

TEST_F(VantorConfigTest, AnEmptyAbTextIsSentAsItIsAndOnlyAnAbsentOneIsLeftOut) {
  struct Case {
    const char* reply;
    std::optional<std::string> variable;
    std::optional<std::string> value;
  };
  // Null leaves the variable out of the record, while an empty text is written as it is. The value
  // is written in all three cases and is empty when no tested field is listed.
  const std::vector<Case> cases = {
      {R"({"runningAbTesting":"exp-2","configs":{"a":1}})", "exp-2", ""},
      {R"({"runningAbTesting":"","abTestingFields":["a"],"configs":{"a":1}})", "", "a:1"},
      {R"({"runningAbTesting":null,"configs":{}})", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    // The assignment text is kept from its first use, so without this reset the second case would
    // still see the text of the first.
    VantorConfig::ResetForTesting();
    VConfigRepo::Save(ConfigResponse::FromJson(json::parse(c.reply)));
    VantorConfig::Install();
    const json record = json::parse(ToJsonText(VEventLog("e", std::nullopt, std::nullopt).ToDictionary()));
    // Keeps a missing member apart from an empty one, which a lookup with an empty default would
    // merge.
    const auto member = [&record](const char* key) -> std::optional<std::string> {
      if (!record.contains(key)) return std::nullopt;
      return record[key].get<std::string>();
    };
    EXPECT_EQ(member("abTestingVariable$"), c.variable);
    EXPECT_EQ(member("abTestingValue$"), c.value);
  }
}

TEST_F(VantorConfigTest, TypedBlocksReadTheirKeysAndFallBackToDefaultsWhenOneDoesNotFit) {
  EXPECT_TRUE(VantorConfig::Instance<ForceUpdateConfig>()->v_core_popupUpdate_minVersion_android.empty());
  const auto defaults = VantorConfig::Instance<AnalyticConfig>();
  EXPECT_FALSE(defaults->vCoreAnalyticTesting);
  // With nothing configured, the addresses for testing derive from the server the settings point
  // to.
  EXPECT_EQ(defaults->vCoreAnalyticTestingSingleUrl, server_.Url("/fake/event-log-v2"));
  EXPECT_EQ(defaults->vCoreAnalyticTestingBatchUrl, server_.Url("/batch/fake/event-log-v2"));

  VConfigRepo::Save(ConfigResponse::FromJson(json::parse(
      R"({"configs":{"vCoreAnalyticTesting":true,"vCoreAnalyticTestingSingleUrl":"https://t.example/s","other":1}})")));
  VantorConfig::ResetForTesting();
  const auto read = VantorConfig::Instance<AnalyticConfig>();
  EXPECT_TRUE(read->vCoreAnalyticTesting);
  EXPECT_EQ(read->vCoreAnalyticTestingSingleUrl, "https://t.example/s");
  // Both calls must return the same object, not merely equal contents.
  EXPECT_EQ(VantorConfig::Instance<AnalyticConfig>(), read);  // cached

  LogCapture log;
  VConfigRepo::Save(ConfigResponse::FromJson(
      json::parse(R"({"configs":{"vCoreAnalyticTesting":"yes","vCoreAnalyticTestHttpV2":true}})")));
  VantorConfig::ResetForTesting();
  const auto fallback = VantorConfig::Instance<AnalyticConfig>();
  EXPECT_FALSE(fallback->vCoreAnalyticTesting);
  EXPECT_FALSE(fallback->vCoreAnalyticTestHttpV2);
  // The log has to name the key that did not fit, as the defaults alone do not tell which value
  // was at fault.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "vCoreAnalyticTesting"));
}

}  // namespace
}  // namespace vantor
