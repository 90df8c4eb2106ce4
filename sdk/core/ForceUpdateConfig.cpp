/*
 * Brings up an update popup when the app's version is behind the configured ones. Init registers a
 * callback that adds the checking component to the host object once start-up completes. Its Start
 * then loads the configuration, lets Decide pick the form and, if one is needed, builds the popup,
 * gives it the store link and sets its texts. The popup's update buttons lead to
 * ForceUpdateLink::Open, which checks the address before passing it to the opener, a process-wide
 * function guarded by a mutex.
 */
#include "sdk/core/ForceUpdateConfig.h"

#include <charconv>
#include <fstream>
#include <mutex>

#include "platform/ContentFolder.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/UrlOpener.h"
#include "platform/ui/UiFactory.h"
#include "sdk/core/VDeviceInfoRepo.h"
#include "sdk/core/VGameObj.h"
#include "sdk/core/VantorMain.h"

namespace vantor {
namespace {

// Keeps empty parts, so "1..2" gives three parts and an empty text gives one empty part. The
// result is therefore never empty.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const auto dot = text.find('.', start);
    parts.push_back(text.substr(start, dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

// Accepts a whole 32-bit number with spaces or tabs around it: " 7 " is 7, while an empty text or
// one out of range gives nothing.
std::optional<std::int32_t> ParseInt32(const std::string& text) {
  std::size_t begin = 0;
  while (begin < text.size() && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  std::size_t end = text.size();
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  const char* first = text.data() + begin;
  // std::from_chars does not accept a leading plus, so it is stepped over here.
  if (begin < end && *first == '+') ++first;
  std::int32_t value = 0;
  auto [ptr, ec] = std::from_chars(first, text.data() + end, value);
  // from_chars stops at the first character it cannot use, so the end pointer has to be checked as
  // well; otherwise "3beta" would pass as 3.
  if (ec != std::errc{} || ptr != text.data() + end || first == text.data() + end) return std::nullopt;
  return value;
}

// Guards gOpener, which may be replaced while another thread opens a link.
std::mutex gOpenerMutex;
std::function<bool(const std::string&)> gOpener;

}  // namespace

void ForceUpdateConfig::Read(const Json& configs) {
  ReadConfigField(configs, "v_core_popupUpdate_url_store_android", v_core_popupUpdate_url_store_android);
  ReadConfigField(configs, "v_core_popupUpdate_url_store_ios", v_core_popupUpdate_url_store_ios);
  ReadConfigField(configs, "v_core_popupUpdate_minVersion_android", v_core_popupUpdate_minVersion_android);
  ReadConfigField(configs, "v_core_popupUpdate_minVersion_ios", v_core_popupUpdate_minVersion_ios);
  ReadConfigField(configs, "v_core_popupUpdate_targetVersion_android",
                  v_core_popupUpdate_targetVersion_android);
  ReadConfigField(configs, "v_core_popupUpdate_targetVersion_ios", v_core_popupUpdate_targetVersion_ios);
}

bool ForceUpdateLink::IsAllowed(const std::string& url) {
  const auto starts = [&url](std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    }
    return true;
  };
  // Spaces and control characters are refused anywhere in the address, not just at its start.
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7f || c == ' ') return false;
  }
  return starts("https://") || starts("market://");
}

bool ForceUpdateLink::Open(const std::string& url) {
  if (!IsAllowed(url)) return false;
  std::function<bool(const std::string&)> opener;
  {
    // Copied under the lock and called after it is released. An opener that itself calls SetOpener
    // would otherwise lock the same mutex twice, and a slow one would hold up other threads.
    std::lock_guard guard(gOpenerMutex);
    opener = gOpener;
  }
  return opener ? opener(url) : engine::UrlOpener::SpawnDesktopOpener(url);
}

void ForceUpdateLink::SetOpener(std::function<bool(const std::string&)> opener) {
  std::lock_guard guard(gOpenerMutex);
  gOpener = std::move(opener);
}

VantorPopupForceUpdate* VantorPopupForceUpdate::Create() {
  using namespace engine;
  using namespace engine::ui;
  Canvas* canvas = factory::MakeCanvas(kAssetName, 1000);
  GameObject* root = canvas->gameObject();
  // The popup component sits on this root, so keeping the root across scene loads keeps the whole
  // popup.
  SceneManager::DontDestroyOnLoad(root);
  auto* popup = root->AddComponent<VantorPopupForceUpdate>();
  factory::MakeFill(root, "Backdrop", Color{0.f, 0.f, 0.f, 0.6f});
  popup->textTitle = factory::MakeText(root, "TextTitle", "A new version is available", 56.f, {0.5f, 0.5f},
                                       {0.f, 200.f}, {900.f, 200.f}, Color::White());
  // Two sibling groups hold the two forms. Neither is hidden here, so ShowOkOnly or ShowOkCancel
  // has to be called after Create to leave just one active.
  popup->groupOk = GameObject::Create("GroupOk", root);
  Button* ok = factory::MakeButton(popup->groupOk, "ButtonUpdate", "Update", "button", {0.5f, 0.5f},
                                   {0.f, -100.f}, {420.f, 140.f});
  popup->textUpdate = ok->gameObject()->GetComponentInChildren<Text>();
  ok->onClick.AddListener([popup] { popup->ButtonUpdate(); });

  popup->groupOkCancel = GameObject::Create("GroupOkCancel", root);
  Button* update = factory::MakeButton(popup->groupOkCancel, "ButtonUpdate", "Update", "button", {0.5f, 0.5f},
                                       {-230.f, -100.f}, {420.f, 140.f});
  popup->textUpdate1 = update->gameObject()->GetComponentInChildren<Text>();
  update->onClick.AddListener([popup] { popup->ButtonUpdate(); });
  Button* cancel = factory::MakeButton(popup->groupOkCancel, "ButtonCancel", "Cancel", "button", {0.5f, 0.5f},
                                       {230.f, -100.f}, {420.f, 140.f});
  popup->textCancel = cancel->gameObject()->GetComponentInChildren<Text>();
  cancel->onClick.AddListener([popup] { popup->ButtonCancel(); });
  return popup;
}

void VantorPopupForceUpdate::ShowOkOnly() {
  groupOkCancel->SetActive(false);
  groupOk->SetActive(true);
}

void VantorPopupForceUpdate::ShowOkCancel() {
  groupOkCancel->SetActive(true);
  groupOk->SetActive(false);
}

void VantorPopupForceUpdate::UpdateUI() { UpdateUI(LoadLanguageAsset(), VDeviceInfoRepo::Get().Language); }

// The first entry whose language matches exactly, including case, wins. Without a match nothing is
// assigned and the texts set in Create remain.
void VantorPopupForceUpdate::UpdateUI(const std::vector<LocalizeInfo>& infos, const std::string& language) {
  for (const auto& info : infos) {
    if (info.Language != language) continue;
    if (textTitle) textTitle->text = info.Title;
    if (textUpdate) textUpdate->text = info.Update;
    if (textUpdate1) textUpdate1->text = info.Update;
    if (textCancel) textCancel->text = info.Cancel;
    return;
  }
}

void VantorPopupForceUpdate::ButtonUpdate() {
  // The result is not used, so the popup stays up whether or not the store page opened.
  ForceUpdateLink::Open(storeUrl.empty() ? DefaultStoreLink() : storeUrl);
}

// Hides the popup without destroying it, so pointers to it, such as the one CorePopupForceUpdate
// keeps, remain usable.
void VantorPopupForceUpdate::ButtonCancel() { gameObject()->SetActive(false); }

std::vector<LocalizeInfo> VantorPopupForceUpdate::LoadLanguageAsset() {
  std::vector<LocalizeInfo> infos;
  std::ifstream in(engine::ContentFolder::File(std::string(kLanguageAssetName) + ".json"));
  // A missing file, unreadable JSON or a missing list all end in an empty result, which makes
  // UpdateUI leave the texts alone.
  if (!in) return infos;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto json = JsonUtil::Parse(text);
  if (!json || !json->is_object()) return infos;
  const auto list = json->find("localizeInfos");
  if (list == json->end() || !list->is_array()) return infos;
  for (const auto& entry : *list) {
    if (!entry.is_object()) continue;
    // A key that is absent or not a string gives an empty text; the entry itself is still kept.
    const auto text = [&entry](const char* key) {
      auto it = entry.find(key);
      return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // The values must follow the field order of LocalizeInfo. All four are strings, so a wrong
    // order would compile and show the wrong texts.
    infos.push_back({text("Language"), text("Cancel"), text("Update"), text("Title")});
  }
  return infos;
}

std::string VantorPopupForceUpdate::DefaultStoreLink() {
  return "market://details?id=" + VDeviceInfoRepo::Get().PackageName;
}

void CorePopupForceUpdate::Init() {
  // The check waits for this event because Start needs the configuration and device information.
  // AddIfNotExist keeps the host from getting a second check if the event fires again.
  VantorMain::OnInitComplete().Add([] {
    if (VGameObj* host = VGameObj::Instance()) host->AddIfNotExist<CorePopupForceUpdate>();
  });
}

// Compares part by part as numbers, so "1.10" is above "1.9". Only the parts both versions have
// are compared: "1.2" and "1.2.5" count as equal.
int CorePopupForceUpdate::CompareVersion(const std::string& a, const std::string& b) {
  const auto left = Split(a);
  const auto right = Split(b);
  const std::size_t n = std::min(left.size(), right.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = ParseInt32(left[i]);
    const auto y = ParseInt32(right[i]);
    // Decide acts only on 1, so a version that cannot be read, or a setting left empty, brings up
    // no popup.
    if (!x || !y) return -1;
    if (*x != *y) return *x > *y ? 1 : -1;
  }
  return 0;
}

CorePopupForceUpdate::Decision CorePopupForceUpdate::Decide(const ForceUpdateConfig& config,
                                                            const std::string& appVersion) {
  // The minimum is tested first because it takes away the choice to cancel. With minimum 1.4.0 and
  // target 1.6.0, version 1.3.9 gets OkOnly, 1.5.0 gets OkCancel and 1.6.0 gets None.
  if (CompareVersion(config.v_core_popupUpdate_minVersion_android, appVersion) == 1) return Decision::OkOnly;
  if (CompareVersion(config.v_core_popupUpdate_targetVersion_android, appVersion) == 1)
    return Decision::OkCancel;
  return Decision::None;
}

void CorePopupForceUpdate::Start() {
  const auto config = VantorConfig::Instance<ForceUpdateConfig>();
  const auto decision = Decide(*config, VDeviceInfoRepo::Get().AppVersion);
  // Leaves popup_ null, so popup() returns null when no update is asked for.
  if (decision == Decision::None) return;
  popup_ = VantorPopupForceUpdate::Create();
  // An empty setting is passed on as it is; ButtonUpdate then uses the default store link.
  popup_->storeUrl = config->v_core_popupUpdate_url_store_android;
  if (decision == Decision::OkOnly) {
    popup_->ShowOkOnly();
  } else {
    popup_->ShowOkCancel();
  }
  popup_->UpdateUI();
}

}  // namespace vantor
