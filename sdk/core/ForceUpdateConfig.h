#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "sdk/core/JsonUtil.h"
#include "sdk/core/VantorConfig.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace vantor {

// The update popup's versions and store links in the A/B configuration.
class ForceUpdateConfig : public VantorConfig {
 public:
  std::string v_core_popupUpdate_url_store_android;
  std::string v_core_popupUpdate_url_store_ios;
  std::string v_core_popupUpdate_minVersion_android;
  std::string v_core_popupUpdate_minVersion_ios;
  std::string v_core_popupUpdate_targetVersion_android;
  std::string v_core_popupUpdate_targetVersion_ios;

  void Read(const Json& configs);
};

// Opens the store page: only https: and market: addresses, through the
// desktop's opener started with an argument vector (no shell).
class ForceUpdateLink {
 public:
  static bool IsAllowed(const std::string& url);
  // False when the address is refused or the opener could not be started.
  static bool Open(const std::string& url);
  // Replaces the opener (tests); null restores the desktop's.
  static void SetOpener(std::function<bool(const std::string&)> opener);
};

struct LocalizeInfo {
  std::string Language;
  std::string Cancel;
  std::string Update;
  std::string Title;
};

// The update popup: an update-only form and an update-or-cancel form.
class VantorPopupForceUpdate : public engine::Component {
 public:
  static constexpr const char* kAssetName = "VantorPopupForceUpdate";
  static constexpr const char* kLanguageAssetName = "VantorPopupForceUpdateLanguage";

  engine::GameObject* groupOkCancel = nullptr;
  engine::GameObject* groupOk = nullptr;
  engine::ui::Text* textTitle = nullptr;
  engine::ui::Text* textUpdate = nullptr;
  engine::ui::Text* textUpdate1 = nullptr;
  engine::ui::Text* textCancel = nullptr;
  std::string storeUrl;  // empty: the default store link of the app

  // Builds the popup's objects, kept across scene loads.
  static VantorPopupForceUpdate* Create();

  void ShowOkOnly();
  void ShowOkCancel();
  // Texts of the device's language from the language asset; the built-in
  // texts stay when it has none.
  void UpdateUI();
  void UpdateUI(const std::vector<LocalizeInfo>& infos, const std::string& language);
  void ButtonUpdate();
  void ButtonCancel();

  // The language asset's entries (a JSON list in the content folder); empty when missing.
  static std::vector<LocalizeInfo> LoadLanguageAsset();
  // "market://details?id=" and the package name.
  static std::string DefaultStoreLink();
};

// Once start-up has succeeded, compares the app's version with the
// configured minimum and target versions and brings up the popup.
class CorePopupForceUpdate : public engine::Component {
 public:
  // After the first scene: adds the check to the host when start-up completes.
  static void Init();
  // -1, 0 or 1; -1 also when a common part is not a 32-bit integer.
  static int CompareVersion(const std::string& a, const std::string& b);

  enum class Decision { None, OkOnly, OkCancel };
  static Decision Decide(const ForceUpdateConfig& config, const std::string& appVersion);

  VantorPopupForceUpdate* popup() const { return popup_; }

 protected:
  void Start() override;

 private:
  VantorPopupForceUpdate* popup_ = nullptr;
};

}  // namespace vantor
