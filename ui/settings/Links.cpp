/*
 * Builds the feedback mail link and opens web and mail addresses. CurrentMailFields gathers the
 * data, MailLink encodes it into one address, and Open checks an address before handing it on. A
 * replaced opener is shared state behind a mutex and passes through the same checks.
 */
#include "ui/settings/Links.h"

#include <fmt/format.h>
#include <sys/utsname.h>

#include <cctype>
#include <mutex>

#include "core/segment/PlayerClassifyController.h"
#include "core/services/PlayerDataService.h"
#include "core/store/DataController.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/UrlOpener.h"
#include "sdk/core/ForceUpdateConfig.h"

namespace mk {
namespace {

std::mutex gMutex;
std::function<bool(const std::string&)> gOpener;

std::function<bool(const std::string&)> CurrentOpener() {
  std::lock_guard lock(gMutex);
  // Returns a copy, so the opener runs after the lock is released and may itself call SetOpener
  // without a deadlock.
  return gOpener;
}

// A mail link is opened only when it is one mailto address with encoded fields.
bool SafeMailLink(const std::string& url) {
  if (url.rfind("mailto:", 0) != 0 || url.size() <= 7) return false;
  for (unsigned char c : url) {
    // Refuses spaces, control characters and non-ASCII bytes as well as quotes and brackets. Links
    // from MailLink pass, since PercentEncode leaves none of these.
    if (c < 0x21 || c > 0x7e || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\' || c == '`')
      return false;
  }
  return true;
}

std::string DeviceModel() {
  utsname name{};
  if (uname(&name) != 0) return "Linux";
  return std::string(name.sysname) + " " + name.machine;
}

}  // namespace

std::string Links::PercentEncode(std::string_view text) {
  std::string out;
  // Bytes are read as unsigned because isalnum is undefined for negative values. "a b" becomes
  // "a%20b", and a "%" becomes "%25", so text must not be encoded twice.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += fmt::format("%{:02X}", c);
    }
  }
  return out;
}

std::string Links::MailLink(const MailFields& f, bool settingsForm) {
  const std::string sep = settingsForm ? "___" : "###";
  // Joined raw and encoded once as a whole: "###" turns into "%23%23%23", while "___" stays as it
  // is.
  const std::string subject = "Marigold Kitchen Feedback_id_" + f.userId + sep + f.deviceId + sep +
                              f.deviceModel + sep + f.version + sep + "Type:" + f.type;
  return "mailto:" + PercentEncode(f.address) + "?subject=" + PercentEncode(subject) +
         "&body=" + PercentEncode(f.body);
}

Links::MailFields Links::CurrentMailFields(bool settingsForm) {
  MailFields f;
  f.address = engine::Settings::Current().GetString("feedback.mail");
  auto* data = DataController::Existing();
  // Without loaded game data the user id stays empty and the link is still built.
  if (data && data->gameData) f.userId = data->gameData->userID;
  f.deviceId = Service<PlayerDataService>::Get().DeviceUniqueId();
  f.deviceModel = DeviceModel();
  f.version = data ? data->installedVersion : std::string();
  f.type = settingsForm ? std::to_string(PlayerClassifyController::GetPlayerType())
                        : std::to_string(PlayerClassifyController::GetPlayerClassifyLevel() + 1);
  f.body = engine::Localization::Current().Translate("setting_contactus_detail");
  return f;
}

bool Links::Open(const std::string& url) {
  if (auto opener = CurrentOpener()) {
    if (!vantor::ForceUpdateLink::IsAllowed(url) && !SafeMailLink(url)) return false;
    return opener(url);
  }
  if (SafeMailLink(url)) return engine::UrlOpener::SpawnDesktopOpener(url);
  // Web pages go through the SDK's opener, which takes https (and store) addresses only.
  const bool opened = vantor::ForceUpdateLink::Open(url);
  // Only a web page that fails is logged; a mail link has already returned its result above.
  if (!opened) engine::Log::Warning("the link \"{}\" was not opened", url);
  return opened;
}

bool Links::OpenStorePage() { return Open(engine::Settings::Current().GetString("store.page_url")); }
bool Links::OpenPrivacy() { return Open(engine::Settings::Current().GetString("privacy.url")); }

void Links::SetOpener(std::function<bool(const std::string&)> opener) {
  std::lock_guard lock(gMutex);
  gOpener = std::move(opener);
}

}  // namespace mk
