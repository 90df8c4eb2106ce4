#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "core/analytics/AnalyticsService.h"
#include "core/config/RemoteConfigService.h"
#include "core/tables/TableKey.h"
#include "core/tables/TableRegistry.h"
#include "platform/JsonMapping.h"
#include "platform/JsonRecord.h"
#include "platform/Singleton.h"

namespace mk {

// The one reader of game tables and the game's analytics front. At
// registration it checks the remote-configuration service, fetches with a
// cache age of zero and then, on every path, asks the data store to load once
// (through the registered PlayerDataService, as it reads level, device and language).
// Each table read takes the remote text of its key or the built-in text of
// the same name (a file "<key>.json" in the content folder), by the rule its
// owning folder registered for the key (TableRegistry), and counts the read
// there; a key no folder registered is refused with std::logic_error, which no
// table reader catches. A remote text that is not JSON, or does not fit the
// key's record when read through Read, is replaced by the built-in text; that
// is logged and reported to analytics once per key.
class FirebaseServiceController final : public engine::Singleton<FirebaseServiceController> {
 public:
  // The remote-configuration service (default: HttpRemoteConfig from the settings).
  static void SetRemoteConfigService(std::shared_ptr<IRemoteConfigService> service);
  // The analytics service (default: JsonLinesAnalyticsService).
  static void SetAnalyticsService(std::shared_ptr<IAnalyticsService> service);
  static IAnalyticsService& Analytics();
  static int PlayerLevel();

  // Off unless the scene sets it: most tables then ignore the remote values.
  bool isTestMode = false;
  bool IsInitialized() const { return initialized_; }

  // --- tables -------------------------------------------------------------
  // Remote only: true exactly when the remote value is "1".
  bool GetEnableGiftCodeIOS();

  // The text of a registered key by its rule.
  std::string GetText(std::string_view key);
  // The built-in text of a registered key ("" when its file is missing, which is logged).
  std::string GetBuiltInText(std::string_view key);

  // The table of `key` as its record, filled by the key's reader. A table its
  // owner reads as text has no record to read.
  template <class T>
  T Read(const MappedTableKey<T>& key) {
    return ReadTable<T>(key, [](std::string_view text) { return engine::JsonMapping::Deserialize<T>(text); });
  }
  template <class T>
  T Read(const RecordTableKey<T>& key) {
    return ReadTable<T>(key, [](std::string_view text) { return engine::JsonRecord::FromJson<T>(text); });
  }

  // True when this device's identifier is listed in "test_ids"; read anew on each call.
  bool IsTestDevice();

  // --- analytics ----------------------------------------------------------
  void LogEvent(std::string_view EventName);
  void LogErrorBoard();
  // The save text itself is not sent: its length stands in for it.
  void LogErrorDeserializeData(std::string_view data, std::string_view err);
  void LogUsingBackUpData(std::string_view data);
  void LogEventTaskStart(std::string_view taskID);
  void LogEventTaskEnd(std::string_view taskID);
  void LogUserGuideByStep(std::string_view txtKey);
  void LogAdsShow(std::string_view adsName);
  void LogAdsView(std::string_view adsName);
  void LogStartDailyMission();
  void LogFinishDailyMission();
  void LogSkipStory(std::string_view KeyText);
  void LogEventRankClickButton(int amount);
  void LogEventRankClaimReward(int amount);
  void LogEventIAPOnTask(std::string_view packID);
  void LogEventBoosterUsed(std::string_view boosterID);
  void LogEarn(std::string_view name, int amount, std::string_view source);
  void LogSpend(std::string_view name, int amount, std::string_view source);
  void SetUserProperty(std::string_view name, std::string_view value);

 protected:
  void OnRegistration() override;

 private:
  struct Source {
    std::string text;
    bool remote = false;
  };
  Source ChooseSource(std::string_view key);
  // The built-in text of `key`, cached; the read was counted by the caller.
  std::string BuiltInText(std::string_view key);
  std::optional<std::string> RemoteValue(std::string_view key) const;
  void ReportBrokenRemote(std::string_view key, const std::string& error);
  void OnDependencies(IRemoteConfigService::DependencyStatus status);
  void OnFetchCompleted(const IRemoteConfigService::FetchResult& result);
  void CallLoadData();

  template <class T, class Reader>
  T ReadTable(std::string_view key, Reader reader) {
    Source source = ChooseSource(key);
    if (source.remote) {
      try {
        return reader(source.text);
      } catch (const engine::JsonError& e) {
        ReportBrokenRemote(key, e.what());
      }
      source.text = BuiltInText(key);
    }
    return reader(source.text);
  }

  bool initialized_ = false;
  std::map<std::string, std::string, std::less<>> builtInTexts_;
  std::set<std::string, std::less<>> reportedBroken_;
};

// The analytics service's ad-impression event.
class FirebaseImpressionTracking {
 public:
  static void LogImpression(std::string_view ad_platform, std::string_view ad_source,
                            std::string_view ad_unit_name, std::string_view ad_format, double revenue,
                            std::string_view currencyCode);
};

}  // namespace mk
