/*
 * Fetches a JSON object of settings over HTTP and serves its values as text. Fetch posts the
 * request to the shared thread pool, where FetchInto parses the reply and stores it as the fetched
 * map; GetValue answers from a separate active map, which changes only when Activate copies the
 * fetched one over. The pool task holds its own reference to the state, and one mutex guards both
 * maps.
 */
#include "core/config/HttpRemoteConfig.h"

#include <nlohmann/json.hpp>

#include "platform/JsonLimits.h"
#include "platform/Log.h"
#include "platform/PendingWork.h"
#include "platform/Settings.h"
#include "platform/ThreadPool.h"

namespace mk {

std::string_view ToString(IRemoteConfigService::DependencyStatus status) {
  switch (status) {
    case IRemoteConfigService::DependencyStatus::Available:
      return "Available";
    case IRemoteConfigService::DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case IRemoteConfigService::DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case IRemoteConfigService::DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached only by a value outside the enumeration, since each enumerator returns above.
  return "Unknown";
}

HttpRemoteConfig::HttpRemoteConfig(Options options) : state_(std::make_shared<State>()) {
  state_->options = std::move(options);
}

HttpRemoteConfig::Options HttpRemoteConfig::OptionsFromSettings() {
  Options options;
  try {
    const auto& settings = engine::Settings::Current();
    if (settings.Contains(kUrlSetting)) options.url = settings.GetString(kUrlSetting);
  } catch (const std::logic_error&) {
    // No settings installed: no address, so every fetch fails and the built-in tables are used.
  }
  return options;
}

void HttpRemoteConfig::CheckDependencies(std::function<void(DependencyStatus)> done) {
  done(DependencyStatus::Available);
}

void HttpRemoteConfig::Fetch(std::chrono::seconds cacheAge, std::function<void(FetchResult)> done) {
  // Answered on the calling thread before Fetch returns. Only this path sets notConfigured; the
  // same check in FetchInto reports a plain failure.
  if (state_->options.url.empty()) {
    done(FetchResult{false, "no remote configuration address", true});
    return;
  }
  // The token is dropped only after `done` has handed the result on.
  auto posted = engine::ThreadPool::Shared().Post(
      [state = state_, cacheAge, done, pending = engine::PendingWork::Begin()] {
        // Whatever goes wrong reading the reply, the caller hears of it exactly
        // once, as a failed fetch: the game then starts on its built-in tables.
        FetchResult result;
        try {
          result = FetchInto(*state, cacheAge);
        } catch (const std::exception& e) {
          result = {false, std::string("reply cannot be read: ") + e.what()};
        } catch (...) {
          result = {false, "reply cannot be read"};
        }
        // Kept outside the try block, so an exception thrown by the callback is not taken for a
        // bad reply and reported through a second call.
        done(std::move(result));
      });
  // The task captured a copy of `done`, so the original can still report when the task is not
  // accepted.
  if (!posted) done(FetchResult{false, "shutting down"});
}

HttpRemoteConfig::FetchResult HttpRemoteConfig::FetchInto(State& state, std::chrono::seconds cacheAge) {
  if (state.options.url.empty()) return {false, "no remote configuration address"};
  engine::HttpClient::Request request;
  request.url = state.options.url;
  request.connectTimeout = state.options.connectTimeout;
  request.totalTimeout = state.options.totalTimeout;
  request.headers["Accept"] = "application/json";
  request.headers["Cache-Control"] = "max-age=" + std::to_string(cacheAge.count());
  const auto response = engine::HttpClient::Send(request);
  if (response.transportFailed) return {false, response.error};
  if (!response.Ok()) return {false, "HTTP status " + std::to_string(response.status)};

  // Parsed into a local map first, so a bad reply leaves the previously fetched values as they
  // were.
  std::map<std::string, std::string> values;
  std::string error;
  if (!ParseValues(response.body, values, error)) return {false, error};
  // Locked only after the request and the parsing, so GetValue and Activate never wait for the
  // network.
  std::lock_guard lock(state.mutex);
  // Replaces the whole map: a key absent from the new reply is gone after the next Activate. The
  // iterator pair is needed because the two maps have different comparator types.
  state.fetched = {values.begin(), values.end()};
  state.hasFetched = true;
  return {true, {}};
}

bool HttpRemoteConfig::ParseValues(const std::string& body, std::map<std::string, std::string>& values,
                                   std::string& error) {
  std::optional<engine::JsonProblem::Kind> problem;
  const nlohmann::json document = engine::ParseUntrustedJson(body, &problem);
  if (problem) {
    error = std::string("reply cannot be read: ") + std::string(engine::ToString(*problem));
    return false;
  }
  if (!document.is_object()) {
    error = "reply is not a JSON object";
    return false;
  }
  values.clear();
  for (auto it = document.begin(); it != document.end(); ++it) {
    if (it->is_null()) continue;
    // A string is stored without its quotes, anything else as compact JSON: [1, 2] becomes
    // "[1,2]". The replace handler substitutes invalid UTF-8, where the default one would throw.
    values[it.key()] = it->is_string() ? it->get<std::string>()
                                       : it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return true;
}

void HttpRemoteConfig::Activate() {
  std::lock_guard lock(state_->mutex);
  if (state_->hasFetched) state_->active = state_->fetched;
}

std::optional<std::string> HttpRemoteConfig::GetValue(std::string_view key) const {
  std::lock_guard lock(state_->mutex);
  auto it = state_->active.find(key);
  if (it == state_->active.end()) return std::nullopt;
  // The text is copied while the lock is held, so a later Activate cannot invalidate what the
  // caller received.
  return it->second;
}

}  // namespace mk
