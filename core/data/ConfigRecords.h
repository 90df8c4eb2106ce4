#pragma once

#include <string>
#include <vector>

#include "platform/JsonRecord.h"

namespace mk {

// Single records of the remote configuration, read with the plain-record reader.

// "show_pack_for_ios"
struct ShowPackForIOSReview {
  bool isShow = false;

  ENGINE_JSON_FIELDS(isShow)
};

// "version_data"; only androidVersion is read by the game.
struct VersionApp {
  std::string androidVersion;
  std::string iosVersion;
  int RateUs = 1;
  std::vector<std::string> CheatIDs;

  ENGINE_JSON_FIELDS(androidVersion, iosVersion, RateUs, CheatIDs)
};

// "remote_CMP"
struct RemoteCMP {
  std::string type = "1";

  ENGINE_JSON_FIELDS(type)
};

// "new_update"
struct NewUpdateData {
  bool show = false;
  bool obligatory = false;

  ENGINE_JSON_FIELDS(show, obligatory)
};

// "test_ids": device identifiers that unlock the developer controls.
struct TestIdCollection {
  std::vector<std::string> ids;

  ENGINE_JSON_FIELDS(ids)
};

}  // namespace mk
