/*
 * Builds the rate-us, feedback, language and gift code popups and handles their clicks. Each Spawn
 * builds a PopupView, adds its controller to the root, binds the buttons and calls OnShow;
 * rate-us, feedback and languages also raise the shared showPopup flag. In rate-us the chosen star
 * decides which button appears, and that button leads to the store page or to the feedback popup.
 * Leaving rate-us runs through its OnHide, which may go on to the starter pack. The language list
 * writes straight to Localization, while the gift code popup only checks the length of the text
 * and reports that codes are not available.
 */
#include "ui/settings/SettingsPopups.h"

#include "core/services/OfferService.h"
#include "core/store/DataController.h"
#include "platform/Localization.h"
#include "platform/PreferenceStore.h"
#include "platform/Time.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/popup/LocalizedText.h"
#include "ui/popup/PopupView.h"
#include "ui/settings/Links.h"
#include "ui/topbar/TopBarController.h"

namespace mk {
namespace {

namespace ui = engine::ui::factory;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

// At this level closing rate-us leads on to the starter pack, after this many seconds of game time.
constexpr int kStarterOfferLevel = 4;
constexpr float kStarterOfferDelay = 0.45f;

// Gives 0 when no game data is loaded, which does not equal kStarterOfferLevel, so no offer starts
// without a loaded game.
int PlayerLevel() {
  auto* data = DataController::Existing();
  return data && data->gameData ? data->Level() : 0;
}

void SetPopupFlag(bool on) {
  if (auto* data = DataController::Existing()) data->showPopup = on;
}

// Creates the label blank and leaves its wording to LocalizedText, which gets both the key and the
// fallback.
engine::ui::Text* LocalLabel(GameObject* parent, const char* name, const char* key, const char* fallback,
                             float size, Vec2 at, Vec2 box) {
  auto* text = popup::Label(parent, name, "", size, at, box);
  LocalizedText::Attach(text, key, fallback);
  return text;
}

engine::ui::Button* LocalButton(GameObject* parent, const char* name, const char* key, const char* fallback,
                                const char* sprite, Vec2 at, Vec2 size) {
  auto* button = popup::Button(parent, name, "", sprite, at, size);
  // Needs the "Label" child that popup::Button creates; the lookup is not checked.
  LocalizedText::Attach(button->gameObject()->FindChild("Label")->GetComponent<engine::ui::Text>(), key,
                        fallback);
  return button;
}

}  // namespace

// --- rate us -----------------------------------------------------------------

RateUsController* RateUsController::Spawn(bool forceSpawn) {
  // A rating that was never stored reads as 0, so the popup opens for a player who has not rated
  // yet. When null comes back nothing was built, so a caller that does not force the popup has to
  // check the result.
  if (!forceSpawn && engine::PreferenceStore::Current().GetInt(kRatingPreference, 0) >= 5) return nullptr;
  PopupView view = PopupView::Build(kObjectName, "", {900.f, 900.f}, true);
  LocalizedText::Attach(view.heading, "rate_title", "Rate us");
  auto* self = view.root->AddComponent<RateUsController>();
  LocalLabel(view.panel, "Text", "rate_text", "Do you enjoy Marigold Kitchen? Tell us with the stars.", 42.f,
             {0.f, 230.f}, {760.f, 160.f});
  // Places the stars 150 apart around the centre: i = 0 gives x = -300, i = 2 gives 0 and i = 4
  // gives 300. They are stored from left to right, and OnClickStar relies on that order.
  for (int i = 0; i < 5; ++i) {
    auto* star =
        ui::MakeImage(view.panel, "Star" + std::to_string(i + 1), engine::art::kInterfaceAtlas, "star_off",
                      {0.5f, 0.5f}, {-300.f + 150.f * static_cast<float>(i), 40.f}, {140.f, 140.f});
    auto* button = star->gameObject()->AddComponent<engine::ui::Button>();
    button->targetGraphic = star;
    // Stars count from 1 while i counts from 0. The handler captures n by value because it runs
    // long after the loop has ended.
    const int n = i + 1;
    popup::Bind<RateUsController>(button, self, [n](RateUsController& r) { r.OnClickStar(n); });
    self->stars.push_back(star);
  }
  auto* rate =
      LocalButton(view.panel, "BtnRate", "rate_rate", "Rate", "btn_green", {0.f, -220.f}, {380.f, 120.f});
  auto* feedback = LocalButton(view.panel, "BtnFeedback", "rate_continue", "Continue", "btn_blue",
                               {0.f, -220.f}, {380.f, 120.f});
  self->goBtn = rate->gameObject();
  self->feedBackBtn = feedback->gameObject();
  // Both buttons sit at the same position and start hidden. OnClickStar shows one of them, so the
  // player has to pick a star before going on.
  rate->gameObject()->SetActive(false);
  feedback->gameObject()->SetActive(false);
  popup::Bind<RateUsController>(rate, self, [](RateUsController& r) { r.OnClick5Stars(); });
  popup::Bind<RateUsController>(feedback, self, [](RateUsController& r) { r.OnClickContinue(); });
  popup::Bind<RateUsController>(view.close, self, [](RateUsController& r) { r.OnClickClose(); });
  self->OnShow(PanelType::RateUsController);
  SetPopupFlag(true);
  return self;
}

// Lights the chosen star and those to its left: for 3, indices 0, 1 and 2 get "star_on" and
// indices 3 and 4 get "star_off". Five stars show the rate button, fewer show the continue button.
// The player may change the choice freely, since nothing is stored until one of those buttons is
// pressed.
void RateUsController::OnClickStar(int star) {
  currentStar = star;
  for (std::size_t i = 0; i < stars.size(); ++i) {
    stars[i]->SetSprite(engine::art::kInterfaceAtlas,
                        static_cast<int>(i) < currentStar ? "star_on" : "star_off");
  }
  if (auto* go = goBtn.Get()) go->SetActive(star == 5);
  if (auto* go = feedBackBtn.Get()) go->SetActive(star < 5);
}

void RateUsController::OnClick5Stars() {
  // With 5 stored, later calls to Spawn return null unless they are forced.
  engine::PreferenceStore::Current().SetInt(kRatingPreference, 5);
  Links::OpenStorePage();
  OnHide();
}

void RateUsController::OnClick4Stars() {
  FeedbackController::Spawn();
  OnHide();
}

void RateUsController::OnClickContinue() {
  // A rating of 1 to 4 is stored but stays below the limit in Spawn, so the popup can still open
  // again unforced.
  engine::PreferenceStore::Current().SetInt(kRatingPreference, currentStar);
  if (currentStar < 5) {
    FeedbackController::Spawn();
  } else {
    Links::OpenStorePage();
  }
  OnHide();
}

// The close button and the rating buttons all end here. The hidden_ flag lets the body run once,
// so a second call while the popup is closing cannot start a second starter pack offer. The flag
// is set before the calls below, so it also holds if one of them leads back here.
void RateUsController::OnHide() {
  if (hidden_) return;
  hidden_ = true;
  BasePanel::OnHide();
  Close();
  if (PlayerLevel() == kStarterOfferLevel) StartCoroutine(OfferStarterPack());
}

// Runs on the closing popup: the wait ends before its destruction.
engine::Routine RateUsController::OfferStarterPack() {
  co_await engine::WaitForSeconds{kStarterOfferDelay};
  auto& starter = Service<StarterOfferService>::Get();
  // The level is tested again because it may have changed during the wait. The offer is also
  // dropped if the service says the pack is not active.
  if (PlayerLevel() != kStarterOfferLevel || !starter.IsStarterPackActive()) co_return;
  // The icon is optional: without a top bar or icon, the pack still opens.
  if (auto* top = TopBarController::Current()) {
    if (auto* icon = top->goStarterPackIcon.Get()) icon->SetActive(true);
  }
  starter.OpenStarterPack();
}

// --- feedback ------------------------------------------------------------------

FeedbackController* FeedbackController::Spawn() {
  PopupView view = PopupView::Build(kObjectName, "", {900.f, 760.f}, true);
  LocalizedText::Attach(view.heading, "feedback_title", "Feedback");
  auto* self = view.root->AddComponent<FeedbackController>();
  LocalLabel(view.panel, "Text", "feedback_text", "Tell us what we can make better. We read every mail.",
             42.f, {0.f, 120.f}, {760.f, 220.f});
  auto* send = LocalButton(view.panel, "BtnSendEmail", "feedback_send", "Send mail", "btn_green",
                           {0.f, -170.f}, {420.f, 120.f});
  popup::Bind<FeedbackController>(send, self, [](FeedbackController& f) { f.OnClickSendEmail(); });
  popup::Bind<FeedbackController>(view.close, self, [](FeedbackController& f) { f.OnClickClose(); });
  self->OnShow(PanelType::none);
  SetPopupFlag(true);
  return self;
}

// Opens the mail link first and then closes the popup, whether or not the player goes on to send
// the mail.
void FeedbackController::OnClickSendEmail() {
  Links::Open(Links::MailLink(Links::CurrentMailFields(false), false));
  OnClickClose();
}

// --- languages ------------------------------------------------------------------

void LanguageElement::Start() {
  // Ticks the entry of the language in use. This happens before isInited is set, so if the change
  // reaches OnToggleClick it is ignored there and does not set the language again.
  if (toggle && engine::Localization::Current().CurrentLanguage() == language) toggle->SetIsOn(true, false);
  isInited = true;
}

// Acts only on the toggle that turns on. A toggle that turns off also reports a change, and
// without the state test it would set the language the player is just leaving.
void LanguageElement::OnToggleClick(bool state) {
  if (isInited && state) engine::Localization::Current().SetLanguage(language);
}

LanguagesPanel* LanguagesPanel::Spawn() {
  PopupView view = PopupView::Build(kObjectName, "", {900.f, 1400.f}, true);
  LocalizedText::Attach(view.heading, "setting_language", "Language");
  auto* self = view.root->AddComponent<LanguagesPanel>();
  auto* list = engine::ui::RectTransform::Create("List", view.panel);
  list->Place({0.5f, 0.5f}, {0.f, -40.f}, {800.f, 1160.f});
  auto* grid = list->gameObject()->AddComponent<engine::ui::GridLayoutGroup>();
  // Two columns need 2 * 380 + 20 = 780 of the list's 800 width. Six rows need 6 * 170 + 5 * 20 =
  // 1120 of its 1160 height, so more than twelve languages call for a smaller cell or a taller
  // list.
  grid->cellSize = {380.f, 170.f};
  grid->spacing = {20.f, 20.f};
  grid->constraint = engine::ui::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 2;
  auto* group = list->gameObject()->AddComponent<engine::ui::ToggleGroup>();
  for (const auto& lang : engine::Localization::Languages()) {
    // This one name is the object's name, the end of the translation key and the value given to
    // SetLanguage. "English" makes the key "language_English" with "English" as the fallback, so
    // changing a name means changing its key too.
    const std::string name(lang.name);
    auto* back = ui::MakeImage(list->gameObject(), name, engine::art::kInterfaceAtlas, "btn_gray",
                               {0.5f, 0.5f}, {}, {380.f, 170.f});
    back->type = engine::ui::Image::Type::Sliced;
    auto* toggle = back->gameObject()->AddComponent<engine::ui::Toggle>();
    toggle->targetGraphic = back;
    auto* mark = ui::MakeImage(back->gameObject(), "Checkmark", engine::art::kInterfaceAtlas, "checkmark",
                               {0.f, 0.5f}, {16.f, 0.f}, {70.f, 70.f});
    // Keeps the checkmark from catching clicks meant for the toggle behind it.
    mark->raycastTarget = false;
    toggle->graphic = mark;
    toggle->SetGroup(group);
    // Each language is named in itself, so a player who cannot read the current one finds theirs.
    auto* label = popup::Label(back->gameObject(), "Label",
                               engine::Localization::Current().Translate("language_" + name, name), 40.f,
                               {30.f, 0.f}, {280.f, 120.f}, Color::White());
    label->bold = true;
    auto* element = back->gameObject()->AddComponent<LanguageElement>();
    element->language = name;
    element->toggle = toggle;
    // The listener holds a Ref instead of the raw pointer, so a change that arrives after the
    // element is gone does nothing.
    engine::Ref<LanguageElement> ref(element);
    toggle->onValueChanged.AddListener([ref](bool on) {
      if (auto* e = ref.Get()) e->OnToggleClick(on);
    });
    self->toogles.push_back(element);
  }
  popup::Bind<LanguagesPanel>(view.close, self, [](LanguagesPanel& p) { p.OnClickClose(); });
  self->OnShow(PanelType::LanguagesPanel);
  SetPopupFlag(true);
  return self;
}

// --- gift code -----------------------------------------------------------------------

bool GiftCodePanel::CodeLooksValid(const std::string& code) { return code.size() > 3; }

GiftCodePanel* GiftCodePanel::Spawn() {
  PopupView view = PopupView::Build(kObjectName, "", {900.f, 760.f}, true);
  LocalizedText::Attach(view.heading, "setting_gift_code", "Gift code");
  auto* self = view.root->AddComponent<GiftCodePanel>();
  auto* back = ui::MakeImage(view.panel, "InputField", engine::art::kInterfaceAtlas, "cell", {0.5f, 0.5f},
                             {0.f, 120.f}, {700.f, 120.f});
  back->type = engine::ui::Image::Type::Sliced;
  auto* input = back->gameObject()->AddComponent<engine::ui::InputField>();
  input->textComponent = popup::Label(back->gameObject(), "Text", "", 44.f, {}, {660.f, 110.f});
  input->placeholder =
      popup::Label(back->gameObject(), "Placeholder", popup::Tr("gift_enter", "Enter your code"), 40.f, {},
                   {660.f, 110.f}, Color{0.5f, 0.4f, 0.3f, 0.6f});
  input->targetGraphic = back;
  input->characterLimit = 32;
  self->inputField = input;
  auto* redeem = LocalButton(view.panel, "BtnRedeem", "gift_redeem", "Redeem", "btn_green", {0.f, -60.f},
                             {380.f, 120.f});
  // Starts disabled because the field is empty; Update enables it once the text is long enough.
  redeem->interactable = false;
  self->redeemBtn = redeem->gameObject();
  auto* fail = engine::ui::RectTransform::Create("FailState", view.panel);
  fail->Place({0.5f, 0.5f}, {0.f, -220.f}, {800.f, 120.f});
  self->failState = fail->gameObject();
  self->failMessage =
      popup::Label(fail->gameObject(), "FailMessage", "", 38.f, {}, {800.f, 120.f}, Color::FromRgb(0xb0302a));
  fail->gameObject()->SetActive(false);
  popup::Bind<GiftCodePanel>(redeem, self, [](GiftCodePanel& g) { g.OnClickRedeem(); });
  popup::Bind<GiftCodePanel>(view.close, self, [](GiftCodePanel& g) { g.OnClickClose(); });
  // Starts the one-second interval of Update, so the first look at the text comes a little over a
  // second after opening.
  self->timeStamp = engine::Time::time();
  self->OnShow(PanelType::none);
  return self;
}

void GiftCodePanel::Update() {
  BasePanel::Update();
  if (engine::Time::time() - timeStamp <= 1.0) return;
  timeStamp = engine::Time::time();
  if (auto* go = redeemBtn.Get()) {
    go->GetComponent<engine::ui::Button>()->interactable = inputField && CodeLooksValid(inputField->text());
  }
}

void GiftCodePanel::OnClickRedeem() {
  // Checks the text again because the button may still be enabled from the last look: "AB12"
  // passes, but if the player deletes a character and clicks at once, "AB1" is refused here.
  if (!inputField || !CodeLooksValid(inputField->text())) return;
  // There is no code service to ask: say so plainly and grant nothing.
  OnRedeemFailed(popup::Tr("gift_not_available", "Gift codes are not available in this version."));
}

// Nothing in this class hides the message again, so it stays until the popup closes; another
// attempt just sets the text anew.
void GiftCodePanel::OnRedeemFailed(const std::string& message) {
  if (auto* go = failState.Get()) go->SetActive(true);
  if (failMessage) failMessage->text = message;
}

}  // namespace mk
