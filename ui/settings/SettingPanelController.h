#pragma once

#include <optional>
#include <string>

#include "platform/Object.h"
#include "ui/popup/BasePanel.h"

namespace engine::ui {
class Image;
class InputField;
class Text;
}  // namespace engine::ui

namespace mk {

// Gives a two-state switch its look: the handle's sprite and the on/off label.
class SliderController final : public engine::Component {
 public:
  engine::ui::Image* handle = nullptr;
  std::string handleSprites[2] = {"switch_off", "switch_on"};
  engine::Ref<engine::GameObject> statusTexts[2];
  float value = 0.f;
  void SetSlideValue(int v);
  void OnValueChanged(float v);
};

// The settings popup of the restaurant screen: version and segment, music and
// sound switches, the language list, rate-us, contact mail, privacy page,
// store page, gift code and, on test devices only, the developer panel.
class SettingPanelController final : public BasePanel {
 public:
  static constexpr const char* kObjectName = "SettingPanel";

  engine::ui::Text* version = nullptr;
  engine::Ref<engine::GameObject> musicSliderOn, musicSliderOff, sfxSliderOn, sfxSliderOff;
  engine::Ref<engine::GameObject> newVersionNotification, cheatPanel, showCheatBtn, hideCheatBtn;
  engine::Ref<engine::GameObject> saveProgressBtn, progressSavedBtn, BtnDeleteAccount;
  engine::ui::InputField* addCoinGemInputField = nullptr;

  static SettingPanelController* Spawn();

  void OnMusicSlideValueChanged();
  void OnSfxSlideValueChanged();
  void OnClickPolicy();
  void OnClickNewVersion();
  void OnClickContactUs();
  void OnClickRateUs();
  void OnClickLanguageBtn();
  void OnClickGiftCode();
  void OnClickClose() override { Close(); }
  void OnHide() override;

  void OnClickShowCheat();
  void OnClickHideCheat();
  // Developer panel: adds the typed amount; false (nothing added) for text that
  // is empty, not a whole number or negative.
  bool OnClickAddCoinBtn();
  bool OnClickAddGemBtn();
  static std::optional<int> ParseAmount(const std::string& text);

  void RefreshSwitches();
  void RefreshCheat();
};

}  // namespace mk
