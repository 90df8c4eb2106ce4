/*
 * Asks the player to accept or decline the use of data for ads, and offers that question as a
 * consent service. If ConsentStore already has an answer, the service reports done at once;
 * otherwise it spawns the popup with a callback that stores the choice and then reports done.
 * Whether ads may be requested is always read from the store, not from the popup.
 */
#include "ui/startup/ConsentPopup.h"

#include "core/startup/ConsentStore.h"
#include "core/store/DataController.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/Controls.h"
#include "ui/popup/PopupView.h"
#include "ui/settings/Links.h"

namespace mk {

ConsentPopup* ConsentPopup::Spawn(Answer answer) {
  using engine::Vec2;
  PopupView view =
      PopupView::Build(kObjectName, popup::Tr("consent_title", "Your privacy"), {940.f, 980.f}, false, true);
  popup::Label(
      view.panel, "Text",
      popup::Tr("consent_text",
                "We and our partners use data to show you ads that suit you. You can accept or decline; "
                "the game works the same either way."),
      42.f, {0.f, 150.f}, {820.f, 420.f});
  auto* privacy =
      popup::Label(view.panel, "BtnPrivacy", popup::Tr("consent_privacy", "Read our privacy policy"), 38.f,
                   {0.f, -130.f}, {700.f, 80.f}, engine::Color::FromRgb(0x2a6fb0));
  // The text itself is the button's target, so it has to take raycasts for a click to register.
  privacy->raycastTarget = true;
  auto* privacyButton = privacy->gameObject()->AddComponent<engine::ui::Button>();
  privacyButton->targetGraphic = privacy;
  // The choices sit right under the popup's root, where scripts find them.
  auto* accept = popup::Button(view.root, "Accept", popup::Tr("consent_accept", "Accept"), "btn_green",
                               {-220.f, -330.f}, {400.f, 130.f});
  auto* decline = popup::Button(view.root, "Decline", popup::Tr("consent_decline", "Decline"), "btn_red",
                                {220.f, -330.f}, {400.f, 130.f});
  auto* self = view.root->AddComponent<ConsentPopup>();
  self->answer_ = std::move(answer);
  popup::Bind<ConsentPopup>(accept, self, [](ConsentPopup& p) { p.OnClickAccept(); });
  popup::Bind<ConsentPopup>(decline, self, [](ConsentPopup& p) { p.OnClickDecline(); });
  popup::Bind<ConsentPopup>(privacyButton, self, [](ConsentPopup& p) { p.OnClickPrivacy(); });
  self->OnShow(PanelType::none);
  if (auto* data = DataController::Existing()) data->showPopup = true;
  return self;
}

// Skips a popup that has been answered but is still in the scene while it closes, so FormShowing
// turns false as soon as a choice is made.
ConsentPopup* ConsentPopup::Showing() {
  for (auto* popup : engine::SceneManager::FindObjectsOfType<ConsentPopup>()) {
    if (!popup->answered_) return popup;
  }
  return nullptr;
}

void ConsentPopup::OnClickPrivacy() { Links::OpenPrivacy(); }

// Only the first answer counts; a second click while the popup closes returns here, so the
// callback runs at most once.
void ConsentPopup::Answered(bool accepted) {
  if (answered_) return;
  answered_ = true;
  Close();
  if (answer_) answer_(accepted);
}

void ConsentPopupService::RequestConsentInfoUpdate(const RequestParameters&, Done done) { done(""); }

void ConsentPopupService::LoadAndShowConsentFormIfRequired(Done done) {
  if (ConsentStore::HasAnswer()) {
    done("");
    return;
  }
  // The callback takes over done because the answer comes long after this function returns. The
  // choice is stored before done runs, so code continuing from there gets the new answer from
  // CanRequestAds.
  ConsentPopup::Spawn([done = std::move(done)](bool accepted) {
    ConsentStore::Store(accepted);
    done("");
  });
}

bool ConsentPopupService::CanRequestAds() const { return ConsentStore::AdsConsentGiven(); }

bool ConsentPopupService::FormShowing() const { return ConsentPopup::Showing() != nullptr; }

// Answers the open popup through its own click handlers, without a real click. Returns false when
// no unanswered popup exists.
bool ConsentPopupService::AnswerForm(bool accepted) {
  auto* popup = ConsentPopup::Showing();
  if (!popup) return false;
  accepted ? popup->OnClickAccept() : popup->OnClickDecline();
  return true;
}

void RegisterConsentPopup() { IConsentService::SetDefault(std::make_shared<ConsentPopupService>()); }

}  // namespace mk
