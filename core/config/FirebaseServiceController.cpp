/*
 * Decides when the save is loaded, where each game table's text comes from and how game events
 * reach analytics. Start-up runs as a chain from OnRegistration through OnDependencies and
 * OnFetchCompleted to CallLoadData, with each service answer handled as a main-thread job. Table
 * reads pass through ChooseSource, which picks the remote or the built-in text, and broken remote
 * texts are reported through the same analytics service as the game's events. The two services are
 * held outside the controller, so the static functions work without an instance.
 */
#include "core/config/FirebaseServiceController.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/analytics/AnalyticsNames.h"
#include "core/analytics/VantorAnalyticController.h"
#include "core/config/HttpRemoteConfig.h"
#include "core/data/ConfigRecords.h"
#include "core/services/PlayerDataService.h"
#include "core/tables/TableKeys.h"
#include "core/tables/TableRegistry.h"
#include "platform/ContentFolder.h"
#include "platform/Log.h"
#include "platform/MainThreadJobQueue.h"

namespace mk {
namespace {

struct Services {
  std::shared_ptr<IRemoteConfigService> remoteConfig;
  std::shared_ptr<IAnalyticsService> analytics;
};

// Built on first use, so callers do not depend on the order in which static objects are
// initialized.
Services& Shared() {
  static Services services;
  return services;
}

// The default is created only if no service was set before; SetRemoteConfigService should
// therefore run before registration to have its service checked and fetched.
IRemoteConfigService& RemoteConfig() {
  auto& services = Shared();
  if (!services.remoteConfig) {
    services.remoteConfig = std::make_shared<HttpRemoteConfig>(HttpRemoteConfig::OptionsFromSettings());
  }
  return *services.remoteConfig;
}

// The player data source must be registered first, which RegisterGameServices does.
PlayerDataService& Player() { return Service<PlayerDataService>::Get(); }

using Params = std::vector<AnalyticsParameter>;

// Name and value are copied into strings, so the views need to live only until the parameter is
// built.
AnalyticsParameter Text(std::string_view name, std::string_view value) {
  return {std::string(name), std::string(value)};
}
AnalyticsParameter Integer(std::string_view name, std::int64_t value) { return {std::string(name), value}; }

}  // namespace

void FirebaseServiceController::SetRemoteConfigService(std::shared_ptr<IRemoteConfigService> service) {
  Shared().remoteConfig = std::move(service);
}

// Passing null makes the next Analytics() call create the default again. A reference obtained
// earlier from Analytics() does not keep the replaced service alive, so it should not be stored.
void FirebaseServiceController::SetAnalyticsService(std::shared_ptr<IAnalyticsService> service) {
  Shared().analytics = std::move(service);
}

IAnalyticsService& FirebaseServiceController::Analytics() {
  auto& services = Shared();
  if (!services.analytics) services.analytics = std::make_shared<JsonLinesAnalyticsService>();
  return *services.analytics;
}

// With the data source from RegisterGameServices this is 0 while no save record is loaded.
int FirebaseServiceController::PlayerLevel() { return Player().Level(); }

// --- start-up ----------------------------------------------------------------

void FirebaseServiceController::OnRegistration() {
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  // The callbacks hold a Ref and ask it again when the job runs, because the controller may be
  // gone by the time the service answers.
  engine::Ref<FirebaseServiceController> self(this);
  RemoteConfig().CheckDependencies([self](IRemoteConfigService::DependencyStatus status) {
    engine::MainThreadJobQueue::Instance().Enqueue([self, status] {
      if (auto* controller = self.Get()) controller->OnDependencies(status);
    });
  });
}

void FirebaseServiceController::OnDependencies(IRemoteConfigService::DependencyStatus status) {
  // The save is loaded even without the remote service, so the game can go on; initialized_ stays
  // false in this case.
  if (status != IRemoteConfigService::DependencyStatus::Available) {
    engine::Log::Error("Could not resolve all remote config dependencies: {}", ToString(status));
    CallLoadData();
    return;
  }
  // Set before the fetch has ended: it says that the dependencies are available, not that remote
  // values have arrived.
  initialized_ = true;
  engine::Ref<FirebaseServiceController> self(this);
  RemoteConfig().Fetch(std::chrono::seconds{0}, [self](IRemoteConfigService::FetchResult result) {
    engine::MainThreadJobQueue::Instance().Enqueue([self, result = std::move(result)] {
      if (auto* controller = self.Get()) controller->OnFetchCompleted(result);
    });
  });
}

// A missing address is a normal set-up and is logged as information, whereas a failed fetch is an
// error. Neither stops the load.
void FirebaseServiceController::OnFetchCompleted(const IRemoteConfigService::FetchResult& result) {
  if (result.notConfigured) {
    engine::Log::Info("no remote config address is set ({}); using the built-in tables",
                      HttpRemoteConfig::kUrlSetting);
  } else if (!result.succeeded) {
    engine::Log::Error("cant fetch remote config {}", result.error);
  } else {
    // Must come before CallLoadData, so that tables read during the load can already use the newly
    // fetched values.
    RemoteConfig().Activate();
  }
  CallLoadData();
}

void FirebaseServiceController::CallLoadData() { Player().LoadData(true); }

// --- tables --------------------------------------------------------------------

std::optional<std::string> FirebaseServiceController::RemoteValue(std::string_view key) const {
  // Looks at the shared service directly and not through RemoteConfig(), so reading a table does
  // not create the HTTP service. Without a service there is no value and the callers fall back.
  auto& services = Shared();
  if (!services.remoteConfig) return std::nullopt;
  return services.remoteConfig->GetValue(key);
}

FirebaseServiceController::Source FirebaseServiceController::ChooseSource(std::string_view key) {
  // This comes first because it counts the read and refuses an unregistered key before any text is
  // looked up.
  const TableRule rule = TableRegistry::Game().NoteRead(key).entry.rule;
  const auto remote = RemoteValue(key);
  // A missing remote value and an empty one are treated alike from here on.
  const std::string remoteText = remote.value_or("");
  if (key == TableKeys::new_update && !remoteText.empty()) engine::Log::Debug("UpdateData{}", remoteText);
  if (key == TableKeys::First_Board_Data) engine::Log::Debug(" remote: {}", remoteText);

  bool useRemote = false;
  switch (rule) {
    case TableRule::TestMode:
      // The remote text counts only outside test mode. With isTestMode set, these tables stay on
      // the built-in text even if a remote one was fetched.
      useRemote = !isTestMode && !remoteText.empty();
      break;
    case TableRule::Remote:
      useRemote = !remoteText.empty();
      break;
    case TableRule::BuiltIn:
      useRemote = false;
      break;
    case TableRule::TestIds:
      // Length decides here, not mere presence: a remote text of 9 characters is passed over, one
      // of 10 is used.
      useRemote = remoteText.size() > 9;
      break;
  }
  if (useRemote) {
    // This checks the syntax only. Whether the text fits the key's record shows later in
    // ReadTable, which has its own fallback.
    if (nlohmann::json::accept(remoteText)) return {remoteText, true};
    ReportBrokenRemote(key, "not a JSON text");
  }
  return {BuiltInText(key), false};
}

// No record is involved, so a remote text that is valid JSON but has an unexpected shape reaches
// the caller as it is.
std::string FirebaseServiceController::GetText(std::string_view key) { return ChooseSource(key).text; }

std::string FirebaseServiceController::GetBuiltInText(std::string_view key) {
  // Called for its effects, the count and the refusal of unregistered keys; the rule is not needed
  // because the remote text is not considered.
  TableRegistry::Game().NoteRead(key);
  return BuiltInText(key);
}

// The first successful read is cached, so later changes to the file are not seen by this
// controller. A missing file is not cached: the next read tries again and logs again.
std::string FirebaseServiceController::BuiltInText(std::string_view key) {
  if (auto it = builtInTexts_.find(key); it != builtInTexts_.end()) return it->second;
  const auto path = engine::ContentFolder::File(TableFileName(key));
  // Binary mode keeps the bytes as they are in the file, without translating line endings.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    engine::Log::Error("built-in table {} is missing ({})", key, path.string());
    return {};
  }
  std::ostringstream text;
  text << file.rdbuf();
  return builtInTexts_.emplace(std::string(key), text.str()).first->second;
}

void FirebaseServiceController::ReportBrokenRemote(std::string_view key, const std::string& error) {
  // The emplace reports false for a key that is already in the set, so a second failure of the
  // same table stays silent even if its error differs.
  if (!reportedBroken_.emplace(key).second) return;
  engine::Log::Error("remote table {} cannot be read ({}); using the built-in text", key, error);
  // The log gets the full error, the event at most its first 100 characters: a text of 250 is cut
  // to 100, one of 40 is sent whole.
  Analytics().LogEvent(
      AnalyticsEvent::ErrorParseRemoteConfig,
      {Text(AnalyticsParam::item_name, key), Text(AnalyticsParam::value, error.substr(0, 100))});
}

// This goes past ChooseSource, so the key needs no registration and the read is not counted. A
// missing value gives false, and so does "true".
bool FirebaseServiceController::GetEnableGiftCodeIOS() {
  return RemoteValue("EnableGiftCodeIOS").value_or("") == "1";
}

bool FirebaseServiceController::IsTestDevice() {
  const std::string device = Player().DeviceUniqueId();
  // Without an identifier the answer is no before the list is read, so an empty entry in the list
  // cannot match.
  if (device.empty()) return false;
  try {
    // The loop binds to a member of the returned record, which keeps that temporary record alive
    // until the loop ends.
    for (const auto& id : Read(TableKeys::test_ids).ids) {
      if (id == device) return true;
    }
  } catch (const engine::JsonError& e) {
    engine::Log::Error("test_ids cannot be read: {}", e.what());
  }
  return false;
}

// --- analytics -------------------------------------------------------------------

void FirebaseServiceController::LogEvent(std::string_view EventName) { Analytics().LogEvent(EventName, {}); }

void FirebaseServiceController::LogErrorBoard() { LogEvent(AnalyticsEvent::NoItemOnBoard); }

void FirebaseServiceController::LogErrorDeserializeData(std::string_view data, std::string_view err) {
  Analytics().LogEvent(AnalyticsEvent::ErrorDeserializeData,
                       {Text(AnalyticsParam::item_name, err),
                        Integer(AnalyticsParam::value, static_cast<std::int64_t>(data.size()))});
}

void FirebaseServiceController::LogUsingBackUpData(std::string_view data) {
  Analytics().LogEvent(AnalyticsEvent::UsingBackUpData,
                       {Integer(AnalyticsParam::value, static_cast<std::int64_t>(data.size()))});
}

// The level is the one at the time of the call, so a level change caused by the task shows up only
// if it was made before the event is logged.
void FirebaseServiceController::LogEventTaskStart(std::string_view taskID) {
  Analytics().LogEvent(AnalyticsEvent::level_start,
                       {Text(AnalyticsParam::TaskID, taskID), Integer(AnalyticsParam::Level, PlayerLevel())});
}

void FirebaseServiceController::LogEventTaskEnd(std::string_view taskID) {
  engine::Log::Debug("LogEventTaskEnd");
  Analytics().LogEvent(AnalyticsEvent::level_end,
                       {Text(AnalyticsParam::TaskID, taskID), Integer(AnalyticsParam::Level, PlayerLevel())});
}

void FirebaseServiceController::LogUserGuideByStep(std::string_view txtKey) {
  // Test devices are left out of the guide and ad events, while the task and currency events are
  // sent from them too. Each call reads the "test_ids" table again.
  if (IsTestDevice()) return;
  Analytics().LogEvent(AnalyticsEvent::UserGuideByStep, {Text(AnalyticsParam::source_user_guide, txtKey)});
}

void FirebaseServiceController::LogAdsShow(std::string_view adsName) {
  if (IsTestDevice()) return;
  Analytics().LogEvent(AnalyticsEvent::ads_show, {Text(AnalyticsParam::source_ads_show, adsName)});
}

void FirebaseServiceController::LogAdsView(std::string_view adsName) {
  if (IsTestDevice()) return;
  Analytics().LogEvent(AnalyticsEvent::ads_viewed, {Text(AnalyticsParam::source_ads_viewed, adsName),
                                                    Integer(AnalyticsParam::level_name, PlayerLevel())});
}

void FirebaseServiceController::LogStartDailyMission() { LogEvent(AnalyticsEvent::StartDailyMission); }

void FirebaseServiceController::LogFinishDailyMission() { LogEvent(AnalyticsEvent::FinishDailyMission); }

// The item name carries the current language and the value carries the key of the text.
void FirebaseServiceController::LogSkipStory(std::string_view KeyText) {
  Analytics().LogEvent(AnalyticsEvent::SkipStory,
                       {Text(AnalyticsParam::item_name, Player().CurrentLanguageName()),
                        Text(AnalyticsParam::value, KeyText)});
}

void FirebaseServiceController::LogEventRankClickButton(int amount) {
  Analytics().LogEvent(AnalyticsEvent::event_rank_click_button, {Integer(AnalyticsParam::amount, amount)});
}

void FirebaseServiceController::LogEventRankClaimReward(int amount) {
  Analytics().LogEvent(AnalyticsEvent::event_rank_claim_reward, {Integer(AnalyticsParam::amount, amount)});
}

void FirebaseServiceController::LogEventIAPOnTask(std::string_view packID) {
  // Without a current task the property keeps its value and the event names no task.
  const std::string taskId = Player().LastCurrentTaskId();
  // Set before the event is logged, so the property already names the current task by then.
  if (!taskId.empty()) SetUserProperty(UserProperty::task_played, taskId);
  Analytics().LogEvent(AnalyticsEvent::iap_on_task, {Text(AnalyticsParam::source_iap_on_task, packID),
                                                     Text(AnalyticsParam::level_name, taskId)});
}

void FirebaseServiceController::LogEventBoosterUsed(std::string_view /*boosterID*/) {}

// Each gain is reported twice, once to the analytics service and once as a resource flow. The
// source fills both text arguments of ResourceLog that come before the currency name.
void FirebaseServiceController::LogEarn(std::string_view name, int amount, std::string_view source) {
  Analytics().LogEvent(AnalyticsEvent::earn_virtual_currency,
                       {Text(AnalyticsParam::virtual_currency_name, name),
                        Integer(AnalyticsParam::value, amount), Text(AnalyticsParam::item_name, source)});
  VantorAnalyticController::ResourceLog(PlayerLevel(), vantor::FlowType::Source, std::string(source),
                                        std::string(source), std::string(name), amount);
}

// The amount is passed on as given. The event name and FlowType::Sink mark it as spending, so a
// price of 50 is sent as 50 and not as -50.
void FirebaseServiceController::LogSpend(std::string_view name, int amount, std::string_view source) {
  Analytics().LogEvent(AnalyticsEvent::spend_virtual_currency,
                       {Text(AnalyticsParam::virtual_currency_name, name),
                        Integer(AnalyticsParam::value, amount), Text(AnalyticsParam::item_name, source)});
  VantorAnalyticController::ResourceLog(PlayerLevel(), vantor::FlowType::Sink, std::string(source),
                                        std::string(source), std::string(name), amount);
}

void FirebaseServiceController::SetUserProperty(std::string_view name, std::string_view value) {
  Analytics().SetUserProperty(name, value);
}

// The revenue is put in directly as a double, because the helpers Text and Integer build only
// string and whole-number parameters.
void FirebaseImpressionTracking::LogImpression(std::string_view ad_platform, std::string_view ad_source,
                                               std::string_view ad_unit_name, std::string_view ad_format,
                                               double revenue, std::string_view currencyCode) {
  FirebaseServiceController::Analytics().LogEvent(AnalyticsEvent::ad_impression,
                                                  {Text(AnalyticsParam::ad_platform, ad_platform),
                                                   Text(AnalyticsParam::ad_source, ad_source),
                                                   Text(AnalyticsParam::ad_unit_name, ad_unit_name),
                                                   Text(AnalyticsParam::ad_format, ad_format),
                                                   Text(AnalyticsParam::currency, currencyCode),
                                                   {std::string(AnalyticsParam::value), revenue}});
}

}  // namespace mk
