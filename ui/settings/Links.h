#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace mk {

// The addresses the settings popups open: the store page and the privacy page
// (settings "store.page_url" and "privacy.url", https only) and the feedback
// mail (setting "feedback.mail").
class Links {
 public:
  // Every byte outside the unreserved set becomes %XX, so no text of a mail
  // link can add a header or a parameter.
  static std::string PercentEncode(std::string_view text);
  // The two feedback mail links. `settingsForm`: the settings popup's
  // ("___" between fields, the player type); else the feedback popup's ("###",
  // the segment level plus one).
  struct MailFields {
    std::string address, userId, deviceId, deviceModel, version, type, body;
  };
  static std::string MailLink(const MailFields& fields, bool settingsForm);
  // The fields of this device and player.
  static MailFields CurrentMailFields(bool settingsForm);

  // Opens a web page (https only) or a mail link; false when refused or it could not start.
  static bool Open(const std::string& url);
  static bool OpenStorePage();
  static bool OpenPrivacy();
  // Replaces the opener (tests); null restores the desktop's.
  static void SetOpener(std::function<bool(const std::string&)> opener);
};

}  // namespace mk
