/*
 * Reads and writes cross-promotion campaign lists and tells which campaigns are new or already on
 * disk. A reply goes through Parse, and IsCampaignNew then compares a campaign with the parsed
 * list. IsCampaignCached checks each usable creative's file in the folder that PimAdsController
 * names.
 */
#include "monetization/AdsCampaign.h"

#include <nlohmann/json.hpp>

#include "monetization/PimAdsController.h"

namespace mk {

bool AdsElement::IsSafeName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length 3 keeps the NUL in the searched set; without it the view would end before
  // it.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool AdsElement::IsFetchable(std::string_view url) {
  return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

std::filesystem::path AdsElement::GetAdsPath() const { return PimAdsController::CreativeFolder() / name; }

bool AdsElement::IsAdsAvaiable() const {
  std::error_code ec;
  // The name is checked before the disk is touched, and the error code turns a failed lookup into
  // false instead of an exception.
  return IsSafeName(name) && std::filesystem::is_regular_file(GetAdsPath(), ec);
}

bool AdsCampaign::IsCampaignCached() const {
  for (const auto& element : arrImages) {
    // A creative that is never downloaded cannot be missing from the cache.
    if (element.IsUsable() && !element.IsAdsAvaiable()) return false;
  }
  return true;
}

bool AdsCampaignCollection::IsCampaignNew(const AdsCampaign& campaign) const {
  if (!result) return true;
  for (const auto& known : *result) {
    // Both must match: a known id with another time counts as new.
    if (known.id == campaign.id && known.time == campaign.time) return false;
  }
  return true;
}

namespace {
struct WithList {
  int code = 0;
  std::vector<AdsCampaign> result;
  ENGINE_JSON_FIELDS(code, result)
};
struct WithoutList {
  int code = 0;
  ENGINE_JSON_FIELDS(code)
};
}  // namespace

std::string AdsCampaignCollection::ToJson() const {
  // Leaving the key out lets Parse restore "no list", which differs from an empty list.
  if (!result) return engine::JsonRecord::ToJson(WithoutList{code});
  return engine::JsonRecord::ToJson(WithList{code, *result});
}

std::optional<AdsCampaignCollection> AdsCampaignCollection::Parse(std::string_view text, std::string* error) {
  try {
    const auto json = nlohmann::json::parse(text);
    if (!json.is_object()) throw std::runtime_error("not an object");
    if (!json.contains("result") || json["result"].is_null()) {
      return AdsCampaignCollection{engine::JsonRecord::FromJson<WithoutList>(text).code, std::nullopt};
    }
    WithList list = engine::JsonRecord::FromJson<WithList>(text);
    return AdsCampaignCollection{list.code, std::move(list.result)};
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace mk
