#pragma once

#include <string>

namespace mk {

// Texts the consent service keeps in the platform's own key-value store. The
// desktop has no native store, so every key reads as its default.
class PlayerPrefsNative {
 public:
  static std::string GetString(const std::string& key, const std::string& valueDefault);
};

}  // namespace mk
