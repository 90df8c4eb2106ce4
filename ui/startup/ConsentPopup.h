#pragma once

#include <functional>

#include "core/startup/ConsentService.h"
#include "ui/popup/BasePanel.h"

namespace mk {

// The consent popup: a heading, the text, a link to the privacy page and two
// choices, "Accept" and "Decline". It is kept across scene loads while it
// shows and closes itself on an answer. It needs an answer, so the back key
// leaves it open.
class ConsentPopup final : public BasePanel {
 public:
  static constexpr const char* kObjectName = "ConsentPopup";
  using Answer = std::function<void(bool accepted)>;

  static ConsentPopup* Spawn(Answer answer);
  // The popup on screen, or null.
  static ConsentPopup* Showing();

  void OnClickAccept() { Answered(true); }
  void OnClickDecline() { Answered(false); }
  // Opens the page of the setting "privacy.url" (refused unless it is an https address).
  void OnClickPrivacy();
  void OnClickClose() override {}
  bool ClosesOnBack() const override { return false; }

 private:
  void Answered(bool accepted);

  Answer answer_;
  bool answered_ = false;
};

// The game's own consent step: the popup above, asking once and storing the
// answer (ConsentStore). RegisterConsentPopup makes it the default service.
class ConsentPopupService final : public IConsentService {
 public:
  void RequestConsentInfoUpdate(const RequestParameters& parameters, Done done) override;
  void LoadAndShowConsentFormIfRequired(Done done) override;
  bool CanRequestAds() const override;
  bool FormShowing() const override;
  bool AnswerForm(bool accepted) override;
};

void RegisterConsentPopup();

}  // namespace mk
