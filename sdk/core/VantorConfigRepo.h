#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/core/JsonUtil.h"

namespace vantor {

// The A/B service's reply.
struct ConfigResponse {
  std::optional<std::string> runningAbTesting;
  std::optional<std::vector<std::string>> abTestingFields;
  std::optional<Json> campaignMeta;  // object of text to bool
  std::optional<Json> configs;       // object of text to any

  // Reads a reply; throws std::runtime_error for anything that is not an
  // object of the expected members.
  static ConfigResponse FromJson(const Json& json);
  // The four members, then the three views under "AbTestingField",
  // "CampaignMeta" and "Configs".
  Json ToStored() const;

  Json Configs() const;
  Json CampaignMeta() const;
  std::vector<std::string> AbTestingField() const;
  // Entries of Configs whose key is not under test.
  std::vector<std::pair<std::string, Json>> NonTestConfigs() const;
  // For each field under test, in that order, its entry of Configs when present.
  std::vector<std::pair<std::string, Json>> TestingConfigs() const;
};

// The stored reply of the last successful fetch.
class VConfigRepo {
 public:
  static constexpr const char* kStoreKey = "VANTOR_CONFIG_VER_2_";

  // The current reply, read from the store at first use (an empty reply is
  // stored when there is none).
  static std::shared_ptr<const ConfigResponse> Response();
  static Json Configs();
  static std::vector<std::pair<std::string, Json>> NonTestConfigs();
  static std::vector<std::pair<std::string, Json>> TestingConfigs();
  static std::optional<std::string> RunningAbTesting();
  static Json CampaignMeta();

  static void Save(const ConfigResponse& response);
  // Forgets the reply read from the store (tests).
  static void ResetForTesting();
};

}  // namespace vantor
