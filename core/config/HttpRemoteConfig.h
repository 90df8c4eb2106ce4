#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "core/config/RemoteConfigService.h"
#include "platform/HttpClient.h"

namespace mk {

// Our own remote-configuration client: a GET of one JSON object of key to text
// from a configured address. Values that are not texts (objects, lists,
// numbers) stand for their JSON text; null values count as missing. An empty
// address makes every fetch fail, and so does a reply that cannot be read
// (not JSON, nested deeper than 64 levels, a number beyond a double): the
// callback then hears of exactly one failed fetch.
class HttpRemoteConfig final : public IRemoteConfigService {
 public:
  static constexpr const char* kUrlSetting = "remote_config.url";

  struct Options {
    std::string url;
    std::chrono::milliseconds connectTimeout{5'000};
    std::chrono::milliseconds totalTimeout{10'000};
  };

  explicit HttpRemoteConfig(Options options);
  // The address from the setting "remote_config.url" (empty when the setting is missing).
  static Options OptionsFromSettings();

  void CheckDependencies(std::function<void(DependencyStatus)> done) override;
  void Fetch(std::chrono::seconds cacheAge, std::function<void(FetchResult)> done) override;
  void Activate() override;
  std::optional<std::string> GetValue(std::string_view key) const override;

  // The fetch itself, on the calling thread; keeps the values for Activate when it succeeds.
  FetchResult FetchNow(std::chrono::seconds cacheAge) { return FetchInto(*state_, cacheAge); }
  // Reads a reply body into key/value texts; false (with `error`) when it is not a JSON object.
  static bool ParseValues(const std::string& body, std::map<std::string, std::string>& values,
                          std::string& error);

 private:
  // Shared with a fetch in flight, which may outlive the client.
  struct State {
    Options options;
    std::mutex mutex;
    std::map<std::string, std::string, std::less<>> fetched;
    std::map<std::string, std::string, std::less<>> active;
    bool hasFetched = false;
  };
  static FetchResult FetchInto(State& state, std::chrono::seconds cacheAge);

  std::shared_ptr<State> state_;
};

}  // namespace mk
