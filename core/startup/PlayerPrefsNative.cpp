/*
 * Answers each read with the caller's own default and logs the key with it.
 */
#include "core/startup/PlayerPrefsNative.h"

#include "platform/Log.h"

namespace mk {

std::string PlayerPrefsNative::GetString(const std::string& key, const std::string& valueDefault) {
  engine::Log::Debug("SharePref {} : {}", key, valueDefault);
  return valueDefault;
}

}  // namespace mk
