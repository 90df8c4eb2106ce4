#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/JsonRecord.h"

namespace mk {

// One cross-promotion creative. `type`: "1" icon, "4" vertical image, "5"
// landscape image, "6" vertical video, "7" landscape video.
struct AdsElement {
  std::string type;
  std::string url;
  std::string name;  // the cached file's name
  std::string targetUrl;
  std::string id;

  ENGINE_JSON_FIELDS(type, url, name, targetUrl, id)

  // A plain file name: not empty, not "." or "..", no "/", "\" or NUL.
  static bool IsSafeName(std::string_view name);
  // Only http and https creatives are fetched.
  static bool IsFetchable(std::string_view url);
  bool IsUsable() const { return IsSafeName(name) && IsFetchable(url); }
  bool IsAdsAvaiable() const;
  std::filesystem::path GetAdsPath() const;
};

struct AdsCampaign {
  std::string id;
  std::string pknId;
  std::string targetUrl;
  std::vector<AdsElement> arrImages;
  std::int64_t time = 0;  // the campaign's version stamp

  ENGINE_JSON_FIELDS(id, pknId, targetUrl, arrImages, time)

  // Every creative that can be downloaded has its file.
  bool IsCampaignCached() const;
};

// The server's campaign list; without `result` the reply carries no list.
struct AdsCampaignCollection {
  int code = 0;
  std::optional<std::vector<AdsCampaign>> result;

  // No campaign of this collection has the same id and time.
  bool IsCampaignNew(const AdsCampaign& campaign) const;

  std::string ToJson() const;
  // nullopt for a text that does not parse or does not fit the record; a
  // collection without a list when `result` is absent or null.
  static std::optional<AdsCampaignCollection> Parse(std::string_view text, std::string* error = nullptr);
};

// The body of a show or click report, keys in this order.
struct AdsCampaignStatus {
  std::string appId;
  std::string deviceId;
  std::string campId;
  int os = 2;
  int act = 1;  // 1 shown, 2 clicked
  int type = 0;

  ENGINE_JSON_FIELDS(appId, deviceId, campId, os, act, type)
};

}  // namespace mk
