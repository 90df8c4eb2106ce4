/*
 * Builds the settings popup in code and connects each control to a handler on the controller.
 * Spawn creates the widgets, stores references to those that change later, then runs the refresh
 * methods to bring their look in line with the current state. The switches and cheat buttons keep
 * no state of their own: a click changes AudioController or CheatAccess, and a refresh reads the
 * value back. The developer actions change the save data in DataController, and each asks
 * CheatAccess for permission before touching it. DataController and AudioController may be absent,
 * so their pointers are checked before use.
 */
#include "ui/settings/SettingPanelController.h"

#include <algorithm>
#include <charconv>

#include "core/audio/AudioController.h"
#include "core/config/FirebaseServiceController.h"
#include "core/devtools/CheatAccess.h"
#include "core/messaging/MessageManager.h"
#include "core/segment/PlayerClassifyController.h"
#include "core/startup/SceneController.h"
#include "core/store/DataController.h"
#include "platform/Application.h"
#include "platform/PreferenceStore.h"
#include "platform/Tween.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/popup/LocalizedText.h"
#include "ui/popup/PopupView.h"
#include "ui/settings/Links.h"
#include "ui/settings/SettingsPopups.h"

namespace mk {
namespace {

namespace ui = engine::ui::factory;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Depends on popup::Button creating a child called "Label" that holds a Text; the lookup is not
// checked, so renaming that child breaks every row. The key and fallback go to LocalizedText as
// well as into the first text, which ties the label to its key and not just to one translated
// string.
engine::ui::Button* Row(GameObject* panel, const char* name, const char* key, const char* fallback,
                        const char* sprite, Vec2 at, Vec2 size = {380.f, 120.f}) {
  auto* button = popup::Button(panel, name, popup::Tr(key, fallback), sprite, at, size);
  LocalizedText::Attach(button->gameObject()->FindChild("Label")->GetComponent<engine::ui::Text>(), key,
                        fallback);
  return button;
}

// A labelled on/off switch; returns the button and its two looks.
engine::ui::Button* Switch(GameObject* panel, const char* name, const char* key, const char* fallback,
                           float y, engine::Ref<GameObject>& on, engine::Ref<GameObject>& off) {
  auto* label = popup::Label(panel, std::string(name) + "Label", popup::Tr(key, fallback), 46.f, {-170.f, y},
                             {420.f, 90.f});
  label->alignment = engine::ui::TextAnchor::MiddleLeft;
  LocalizedText::Attach(label, key, fallback);
  auto* image = ui::MakeImage(panel, name, engine::art::kInterfaceAtlas, "switch_on", {0.5f, 0.5f},
                              {230.f, y}, {200.f, 100.f});
  // Button and SliderController share the image's object. The button takes the click and the
  // slider only draws the result, so a click changes nothing on screen until a handler calls
  // SetSlider.
  auto* button = image->gameObject()->AddComponent<engine::ui::Button>();
  button->targetGraphic = image;
  auto* slider = image->gameObject()->AddComponent<SliderController>();
  slider->handle = image;
  auto* onLabel = popup::Label(image->gameObject(), "On", popup::Tr("setting_on", "ON"), 30.f, {-40.f, 0.f},
                               {90.f, 60.f}, Color::White());
  auto* offLabel = popup::Label(image->gameObject(), "Off", popup::Tr("setting_off", "OFF"), 30.f,
                                {40.f, 0.f}, {90.f, 60.f}, Color::White());
  // The caller keeps the two label objects, not the slider. SetSlider later climbs from the "On"
  // label to its parent to find the slider, so the labels must stay direct children of the image.
  on = onLabel->gameObject();
  off = offLabel->gameObject();
  // Index 0 is off and index 1 is on, the same order as handleSprites; OnValueChanged uses one
  // state number for both arrays.
  slider->statusTexts[0] = off;
  slider->statusTexts[1] = on;
  return button;
}

// A reference that is unset or whose object is gone is skipped, so the refresh methods can run
// whatever has been built.
void SetShown(const engine::Ref<GameObject>& ref, bool shown) {
  if (auto* go = ref.Get()) go->SetActive(shown);
}

// Finds the slider through the label's parent, as laid out by Switch. A missing label, parent or
// component leaves the switch as it was.
void SetSlider(const engine::Ref<GameObject>& onLabel, bool on) {
  auto* go = onLabel.Get();
  if (!go || !go->parent()) return;
  if (auto* slider = go->parent()->GetComponent<SliderController>()) slider->SetSlideValue(on ? 1 : 0);
}

}  // namespace

// Goes through OnValueChanged so that value, sprite and labels change together.
void SliderController::SetSlideValue(int v) { OnValueChanged(static_cast<float>(v)); }

void SliderController::OnValueChanged(float v) {
  value = v;
  // Cuts the float into two states: 0 and 0.49 give 0 (off), 0.5 and 1 give 1 (on). The result is
  // also an array index, so it must stay 0 or 1.
  const int state = v < 0.5f ? 0 : 1;
  if (handle) handle->SetSprite(engine::art::kInterfaceAtlas, handleSprites[state]);
  if (auto* off = statusTexts[0].Get()) off->SetActive(state == 0);
  if (auto* on = statusTexts[1].Get()) on->SetActive(state == 1);
}

// Builds the whole popup, then sets its state. The refresh and SetShown calls stand at the end
// because they work through references filled in on the way; moved ahead of the matching Row or
// Switch call, they would find nothing and do nothing. OnShow follows once the visible state is
// settled.
SettingPanelController* SettingPanelController::Spawn() {
  PopupView view = PopupView::Build(kObjectName, "", {940.f, 1560.f}, true);
  LocalizedText::Attach(view.heading, "setting_title", "Settings");
  auto* self = view.root->AddComponent<SettingPanelController>();
  GameObject* panel = view.panel;
  popup::Bind<SettingPanelController>(view.close, self, [](SettingPanelController& s) { s.OnClickClose(); });

  auto* music =
      Switch(panel, "BtnMusic", "setting_music", "Music", 560.f, self->musicSliderOn, self->musicSliderOff);
  auto* sound =
      Switch(panel, "BtnSound", "setting_sound", "Sound", 430.f, self->sfxSliderOn, self->sfxSliderOff);
  popup::Bind<SettingPanelController>(music, self,
                                      [](SettingPanelController& s) { s.OnMusicSlideValueChanged(); });
  popup::Bind<SettingPanelController>(sound, self,
                                      [](SettingPanelController& s) { s.OnSfxSlideValueChanged(); });

  auto* language = Row(panel, "BtnLanguage", "setting_language", "Language", "btn_blue", {-200.f, 270.f});
  auto* rate = Row(panel, "BtnRateUs", "setting_rate_us", "Rate us", "btn_yellow", {200.f, 270.f});
  auto* contact = Row(panel, "BtnContactUs", "setting_contact_us", "Contact us", "btn_blue", {-200.f, 130.f});
  auto* privacy = Row(panel, "BtnPrivacy", "setting_privacy", "Privacy", "btn_blue", {200.f, 130.f});
  auto* gift = Row(panel, "BtnGiftCode", "setting_gift_code", "Gift code", "btn_green", {-200.f, -10.f});
  auto* newVersion =
      Row(panel, "BtnNewVersion", "setting_new_version", "Update", "btn_green", {200.f, -10.f});
  // The whole button serves as the notification: it is shown or hidden below according to the
  // version check, so the player sees it only when there is something to update.
  self->newVersionNotification = newVersion->gameObject();
  popup::Bind<SettingPanelController>(language, self,
                                      [](SettingPanelController& s) { s.OnClickLanguageBtn(); });
  popup::Bind<SettingPanelController>(rate, self, [](SettingPanelController& s) { s.OnClickRateUs(); });
  popup::Bind<SettingPanelController>(contact, self, [](SettingPanelController& s) { s.OnClickContactUs(); });
  popup::Bind<SettingPanelController>(privacy, self, [](SettingPanelController& s) { s.OnClickPolicy(); });
  popup::Bind<SettingPanelController>(gift, self, [](SettingPanelController& s) { s.OnClickGiftCode(); });
  popup::Bind<SettingPanelController>(newVersion, self,
                                      [](SettingPanelController& s) { s.OnClickNewVersion(); });
  // Account sign-in has no service on this platform; the buttons stay hidden.
  self->saveProgressBtn =
      Row(panel, "BtnSaveProgress", "setting_save_progress", "Save progress", "btn_gray", {0.f, -150.f})
          ->gameObject();
  self->progressSavedBtn =
      Row(panel, "BtnProgressSaved", "setting_progress_saved", "Progress saved", "btn_gray", {0.f, -150.f})
          ->gameObject();
  self->BtnDeleteAccount =
      Row(panel, "BtnDeleteAccount", "setting_delete_account", "Delete account", "btn_red", {0.f, -150.f})
          ->gameObject();

  // Developer panel: on test devices only.
  auto* cheat = engine::ui::RectTransform::Create("CheatPanel", panel);
  cheat->Place({0.5f, 0.5f}, {0.f, -400.f}, {860.f, 340.f});
  self->cheatPanel = cheat->gameObject();
  // Show and hide lie at the same position and size. RefreshCheat keeps exactly one of them
  // active, so together they look like a single button that changes its caption.
  auto* show = Row(cheat->gameObject(), "BtnShowCheat", "setting_cheat_on", "Cheats on", "btn_gray",
                   {-220.f, 100.f}, {360.f, 100.f});
  auto* hide = Row(cheat->gameObject(), "BtnHideCheat", "setting_cheat_off", "Cheats off", "btn_red",
                   {-220.f, 100.f}, {360.f, 100.f});
  self->showCheatBtn = show->gameObject();
  self->hideCheatBtn = hide->gameObject();
  popup::Bind<SettingPanelController>(show, self, [](SettingPanelController& s) { s.OnClickShowCheat(); });
  popup::Bind<SettingPanelController>(hide, self, [](SettingPanelController& s) { s.OnClickHideCheat(); });
  auto* inputBack = ui::MakeImage(cheat->gameObject(), "AddCoinGemInputField", engine::art::kInterfaceAtlas,
                                  "cell", {0.5f, 0.5f}, {200.f, 100.f}, {380.f, 100.f});
  inputBack->type = engine::ui::Image::Type::Sliced;
  auto* input = inputBack->gameObject()->AddComponent<engine::ui::InputField>();
  input->textComponent = popup::Label(inputBack->gameObject(), "Text", "", 40.f, {}, {340.f, 90.f});
  input->placeholder = popup::Label(inputBack->gameObject(), "Placeholder", "0", 40.f, {}, {340.f, 90.f},
                                    Color{0.5f, 0.4f, 0.3f, 0.6f});
  input->targetGraphic = inputBack;
  // One input field serves three actions: the coin and gem buttons read it as an amount, and the
  // complete button reads it as a task id.
  self->addCoinGemInputField = input;
  auto* addCoin = Row(cheat->gameObject(), "BtnAddCoin", "setting_add_coin", "Add coins", "btn_yellow",
                      {-220.f, -40.f}, {360.f, 100.f});
  auto* addGem = Row(cheat->gameObject(), "BtnAddGem", "setting_add_gem", "Add gems", "btn_yellow",
                     {200.f, -40.f}, {360.f, 100.f});
  popup::Bind<SettingPanelController>(addCoin, self,
                                      [](SettingPanelController& s) { s.OnClickAddCoinBtn(); });
  popup::Bind<SettingPanelController>(addGem, self, [](SettingPanelController& s) { s.OnClickAddGemBtn(); });
  auto* complete = Row(cheat->gameObject(), "BtnCompleteTask", "setting_complete_task", "Complete orders",
                       "btn_blue", {200.f, -150.f}, {360.f, 100.f});
  popup::Bind<SettingPanelController>(complete, self,
                                      [](SettingPanelController& s) { s.OnClickCompleteTask(); });

  self->version = popup::Label(panel, "Version", "", 34.f, {0.f, -700.f}, {800.f, 60.f});
  // May be null. The version then reads "?", the update button stays hidden and the popup flag is
  // left alone.
  auto* data = DataController::Existing();
  self->version->text = "Ver " + (data ? data->installedVersion : std::string("?")) + " Type " +
                        std::to_string(PlayerClassifyController::GetPlayerClassifyLevel());
  // Switch builds each switch with the "switch_on" sprite and does not hide either label, so this
  // call is needed to show the real setting and just one label.
  self->RefreshSwitches();
  // Shown only when the store exists and CheckVersion returns false; without a store there is no
  // version to compare.
  SetShown(self->newVersionNotification, data && !data->CheckVersion());
  SetShown(self->cheatPanel, CheatAccess::IsAllowed());
  self->RefreshCheat();
  SetShown(self->saveProgressBtn, false);
  SetShown(self->progressSavedBtn, false);
  SetShown(self->BtnDeleteAccount, false);
  self->OnShow(PanelType::setting);
  if (data) data->showPopup = true;
  return self;
}

// Reads both settings back from AudioController and redraws both switches. Without an audio
// controller both are drawn as on.
void SettingPanelController::RefreshSwitches() {
  auto* audio = AudioController::Instance();
  const bool music = audio ? audio->Music() : true;
  const bool sfx = audio ? audio->SFX() : true;
  SetSlider(musicSliderOn, music);
  SetSlider(sfxSliderOn, sfx);
}

// Flips the setting held by AudioController, not the slider's value, then redraws from it. If
// there is no controller, the click changes no setting and the switch is drawn as on again.
void SettingPanelController::OnMusicSlideValueChanged() {
  if (auto* audio = AudioController::Instance()) audio->SetMusic(!audio->Music());
  RefreshSwitches();
}

void SettingPanelController::OnSfxSlideValueChanged() {
  if (auto* audio = AudioController::Instance()) audio->SetSFX(!audio->SFX());
  RefreshSwitches();
}

void SettingPanelController::OnClickPolicy() { Links::OpenPrivacy(); }
void SettingPanelController::OnClickNewVersion() { Links::OpenStorePage(); }
void SettingPanelController::OnClickContactUs() {
  Links::Open(Links::MailLink(Links::CurrentMailFields(true), true));
}

// Passing true skips the stored-rating check in RateUsController::Spawn, so a player who already
// gave five stars can still open the popup from here.
void SettingPanelController::OnClickRateUs() {
  RateUsController::Spawn(true);
  if (auto* data = DataController::Existing()) data->showPopup = true;
}

void SettingPanelController::OnClickLanguageBtn() {
  LanguagesPanel::Spawn();
  if (auto* data = DataController::Existing()) data->showPopup = true;
}

// Closes settings before the code popup opens, whereas the language and rate-us handlers leave
// settings open beneath the new popup.
void SettingPanelController::OnClickGiftCode() {
  Close();
  GiftCodePanel::Spawn();
}

void SettingPanelController::OnHide() { BasePanel::OnHide(); }

// The two buttons get opposite values from a single read, so they can never both be shown or both
// be hidden.
void SettingPanelController::RefreshCheat() {
  const bool active = CheatAccess::IsCheatActive();
  SetShown(hideCheatBtn, active);
  SetShown(showCheatBtn, !active);
}

void SettingPanelController::OnClickShowCheat() {
  CheatAccess::SetCheatActive(true);
  RefreshCheat();
}

void SettingPanelController::OnClickHideCheat() {
  CheatAccess::SetCheatActive(false);
  RefreshCheat();
}

// Accepts only text that is a whole non-negative int from first to last character. "250" gives
// 250. "12a" stops at the "a", so end is not the end of the text and the result is empty. "-5"
// parses but fails the sign check. " 5" and "+5" are refused because from_chars skips neither
// spaces nor a plus sign, and a number too large for int sets ec.
std::optional<int> SettingPanelController::ParseAmount(const std::string& text) {
  if (text.empty()) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

namespace {

// Shared by the coin and gem buttons. Permission is asked first, and the store, its game data and
// the amount are all checked before anything changes, so a false result means the balance is
// untouched. An amount of 0 is accepted: the balance stays the same, but the save and the message
// still happen.
bool AddTyped(engine::ui::InputField* input, bool gems) {
  if (!CheatAccess::Permit(gems ? "add gems" : "add coins")) return false;
  auto* data = DataController::Existing();
  const auto amount = SettingPanelController::ParseAmount(input ? input->text() : std::string());
  if (!data || !data->gameData || !amount) return false;
  gems ? data->SetGem(data->Gem() + *amount) : data->SetGold(data->Gold() + *amount);
  data->SaveData(false);
  // Sent after the new balance is set and saved, so listeners that read the store on this message
  // find the new amount.
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::OnDataChange));
  return true;
}

}  // namespace

// Marks every task from the start of the list up to and including taskId as done, then empties the
// current tasks and saves. With tasks A, B, C, D and id C, where A is already done, B and C are
// added and D is left alone. Returns false with nothing changed if there is no game data or the id
// is unknown.
bool SettingPanelController::CompleteTasksUpTo(const std::string& taskId) {
  auto* data = DataController::Existing();
  if (!data || !data->gameData) return false;
  const GameTask* last = data->GetGameTaskData(taskId);
  // Must come before the loop: an id that matches no task would never reach the break, and the
  // whole list would be marked done.
  if (!last) return false;
  GameData& gd = *data->gameData;
  for (const auto& task : data->ListGameTasks) {
    // Tasks already done are skipped completely, which avoids duplicate entries and leaves the
    // skin their furniture has now.
    if (std::find(gd.DoneTasks.begin(), gd.DoneTasks.end(), task.TaskID) == gd.DoneTasks.end()) {
      gd.DoneTasks.push_back(task.TaskID);
      // "restaurant_furniture_skin": the furniture of the order takes that skin.
      std::vector<std::string> parts;
      // Splits at each underscore; the text after the last one is added behind the loop. "1_12_3"
      // gives "1", "12", "3", so furniture 12 takes skin 3. Ids with fewer than three parts set no
      // skin, and parts after the third are ignored.
      std::size_t start = 0;
      for (std::size_t at; (at = task.FunitureID.find('_', start)) != std::string::npos; start = at + 1) {
        parts.push_back(task.FunitureID.substr(start, at - start));
      }
      parts.push_back(task.FunitureID.substr(start));
      if (parts.size() >= 3) {
        // std::stoi throws when a part does not start with a number or does not fit an int. The
        // task then stays done without a skin change, and the loop goes on to the next one.
        try {
          const int furniture = std::stoi(parts[1]);
          const int skin = std::stoi(parts[2]);
          for (auto& state : gd.decorationStates) {
            if (state.id == furniture) state.SetSkin(skin);
          }
        } catch (const std::exception&) {
        }
      }
    }
    // Tested after the task is handled, so the named task is completed too, and outside the block
    // above, so the loop also stops when that task was done before.
    if (task.TaskID == last->TaskID) break;
  }
  gd.CurrentTasks.clear();
  data->SaveData(false);
  return true;
}

// Reads the shared input field as a task id. A refused permission or an unknown id returns false
// before the scene reload is scheduled.
bool SettingPanelController::OnClickCompleteTask() {
  if (!CheatAccess::Permit("complete orders")) return false;
  if (!CompleteTasksUpTo(addCoinGemInputField ? addCoinGemInputField->text() : std::string())) return false;
  // The callback captures nothing from this panel and looks up SceneController when it fires, so
  // it does not matter whether the popup still exists by then.
  engine::Tween::DelayedCall(0.1f, [] {
    if (auto* switcher = SceneController::Existing()) switcher->LoadScene("Reset", true, false);
  });
  return true;
}

bool SettingPanelController::OnClickAddCoinBtn() { return AddTyped(addCoinGemInputField, false); }
bool SettingPanelController::OnClickAddGemBtn() { return AddTyped(addCoinGemInputField, true); }

}  // namespace mk
