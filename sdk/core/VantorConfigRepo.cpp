/*
 * Parses, stores and hands out the A/B reply. VConfigRepo keeps one immutable ConfigResponse
 * behind a shared pointer: the first Response call loads it from the data pool, and Save swaps in
 * a new one and writes it back. The other readers go through Response and derive their views from
 * that object. Code that holds an older pointer keeps a consistent old reply.
 */
#include "sdk/core/VantorConfigRepo.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "sdk/core/VDataPool.h"

namespace vantor {
namespace {

std::mutex gMutex;
std::shared_ptr<const ConfigResponse> gResponse;

// Gives the views an object to search or iterate in every case, since a missing or non-object
// member becomes an empty one.
Json ObjectOrEmpty(const std::optional<Json>& json) {
  return json && json->is_object() ? *json : Json::object();
}

}  // namespace

// A missing member and a null one both leave the field unset. Unknown members are ignored, which
// lets the output of ToStored, with its three extra views, be read back by the same function.
ConfigResponse ConfigResponse::FromJson(const Json& json) {
  if (!json.is_object()) throw std::runtime_error("the A/B reply is not an object");
  ConfigResponse response;
  if (auto it = json.find("runningAbTesting"); it != json.end() && !it->is_null()) {
    if (!it->is_string()) throw std::runtime_error("runningAbTesting is not a text");
    response.runningAbTesting = it->get<std::string>();
  }
  if (auto it = json.find("abTestingFields"); it != json.end() && !it->is_null()) {
    if (!it->is_array()) throw std::runtime_error("abTestingFields is not an array");
    std::vector<std::string> fields;
    for (const auto& f : *it) {
      if (!f.is_string()) throw std::runtime_error("abTestingFields holds a non-text");
      fields.push_back(f.get<std::string>());
    }
    response.abTestingFields = std::move(fields);
  }
  if (auto it = json.find("campaignMeta"); it != json.end() && !it->is_null()) {
    if (!it->is_object()) throw std::runtime_error("campaignMeta is not an object");
    // One value that is not a boolean rejects the whole reply, not just that entry.
    for (const auto& [key, value] : it->items()) {
      if (!value.is_boolean()) throw std::runtime_error("campaignMeta." + key + " is not a flag");
    }
    response.campaignMeta = *it;
  }
  if (auto it = json.find("configs"); it != json.end() && !it->is_null()) {
    if (!it->is_object()) throw std::runtime_error("configs is not an object");
    response.configs = *it;
  }
  return response;
}

// Unset members are written as null and unset views as empty containers. Keys are case-sensitive,
// so "configs" and "Configs" are separate members.
Json ConfigResponse::ToStored() const {
  Json json = Json::object();
  json["runningAbTesting"] = runningAbTesting ? Json(*runningAbTesting) : Json(nullptr);
  json["abTestingFields"] = abTestingFields ? Json(*abTestingFields) : Json(nullptr);
  json["campaignMeta"] = campaignMeta ? *campaignMeta : Json(nullptr);
  json["configs"] = configs ? *configs : Json(nullptr);
  json["AbTestingField"] = AbTestingField();
  json["CampaignMeta"] = CampaignMeta();
  json["Configs"] = Configs();
  return json;
}

Json ConfigResponse::Configs() const { return ObjectOrEmpty(configs); }
Json ConfigResponse::CampaignMeta() const { return ObjectOrEmpty(campaignMeta); }
std::vector<std::string> ConfigResponse::AbTestingField() const {
  return abTestingFields ? *abTestingFields : std::vector<std::string>{};
}

// With configs a = 1 and b = 2 and the single test field b, this returns a, and TestingConfigs
// returns b.
std::vector<std::pair<std::string, Json>> ConfigResponse::NonTestConfigs() const {
  const auto tested = AbTestingField();
  std::vector<std::pair<std::string, Json>> result;
  const Json configs = Configs();
  for (const auto& [key, value] : configs.items()) {
    if (std::find(tested.begin(), tested.end(), key) == tested.end()) result.emplace_back(key, value);
  }
  return result;
}

std::vector<std::pair<std::string, Json>> ConfigResponse::TestingConfigs() const {
  const Json configs = Configs();
  std::vector<std::pair<std::string, Json>> result;
  // The field list drives the loop, so it sets the order, and a name without a config entry is
  // skipped.
  for (const auto& name : AbTestingField()) {
    if (auto it = configs.find(name); it != configs.end()) result.emplace_back(name, *it);
  }
  return result;
}

// The mutex is held through the load, so threads that arrive together share one read of the store.
std::shared_ptr<const ConfigResponse> VConfigRepo::Response() {
  std::lock_guard guard(gMutex);
  if (!gResponse) {
    auto& pool = VDataPool::Instance();
    ConfigResponse response;
    try {
      const Json stored = pool.GetOrDefault<Json>(kStoreKey, Json(nullptr));
      if (stored.is_object()) response = ConfigResponse::FromJson(stored);
    } catch (const std::exception&) {
      // A stored value that no longer parses must not stop start-up; the launch goes on with an
      // empty reply.
      response = {};
    }
    // Written just when the key is absent, so a stored value that failed to parse is not
    // overwritten here.
    if (!pool.HasKey(kStoreKey)) pool.Save(kStoreKey, response.ToStored());
    gResponse = std::make_shared<const ConfigResponse>(std::move(response));
  }
  return gResponse;
}

Json VConfigRepo::Configs() { return Response()->Configs(); }
std::vector<std::pair<std::string, Json>> VConfigRepo::NonTestConfigs() {
  return Response()->NonTestConfigs();
}
std::vector<std::pair<std::string, Json>> VConfigRepo::TestingConfigs() {
  return Response()->TestingConfigs();
}
// Returns a copy, so the text outlives the temporary pointer from Response.
std::optional<std::string> VConfigRepo::RunningAbTesting() { return Response()->runningAbTesting; }
Json VConfigRepo::CampaignMeta() { return Response()->CampaignMeta(); }

void VConfigRepo::Save(const ConfigResponse& response) {
  std::lock_guard guard(gMutex);
  // The new object is published before the write to the pool, and both happen under the mutex, so
  // two saves cannot leave memory and pool with different replies.
  gResponse = std::make_shared<const ConfigResponse>(response);
  VDataPool::Instance().Save(kStoreKey, response.ToStored());
}

void VConfigRepo::ResetForTesting() {
  std::lock_guard guard(gMutex);
  // The store itself is left alone, so the next Response call reads it again, as a new launch
  // would.
  gResponse.reset();
}

}  // namespace vantor
