/*
 * Decides whether to offer an update, builds the popup and runs it until it closes. OfferIfNeeded
 * tests the conditions, Spawn makes the widgets and wires the buttons, and Init applies the
 * obligatory flag and clears First_Play, which blocks a second offer. The data controller's
 * showPopup is raised on opening and lowered in OnHide.
 */
#include "core/startup/UpdateVersionPanel.h"

#include "core/store/DataController.h"
#include "core/store/PreferenceKeys.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UiFactory.h"

namespace mk {

namespace {
// A function-local static is built on first use, so setting the opener works even during static
// initialisation.
std::function<void(const std::string&)>& UrlOpener() {
  static std::function<void(const std::string&)> opener;
  return opener;
}
}  // namespace

void UpdateVersionPanel::SetUrlOpener(std::function<void(const std::string&)> opener) {
  UrlOpener() = std::move(opener);
}

UpdateVersionPanel* UpdateVersionPanel::OfferIfNeeded() {
  auto* data = DataController::Existing();
  // CheckVersion returning true ends the offer, so here true means that no update is needed.
  if (!data || data->CheckVersion() || !data->newUpdateData.show) return nullptr;
  // A missing key reads as 0, so there is no offer until First_Play has been set to 1.
  if (engine::PreferenceStore::Current().GetInt(PreferenceKeys::First_Play, 0) != 1) return nullptr;
  auto* panel = Spawn();
  data->showPopup = true;
  panel->Init(data->newUpdateData.obligatory);
  return panel;
}

UpdateVersionPanel* UpdateVersionPanel::Spawn() {
  namespace ui = engine::ui::factory;
  auto* root = ui::MakeCanvas(kObjectName, 200)->gameObject();
  ui::MakeFill(root, "Dim", engine::Color{0.f, 0.f, 0.f, 0.6f});
  ui::MakeText(root, "Text", "A new version of Marigold Kitchen is ready.", 48.f, {0.5f, 0.5f}, {0.f, 150.f},
               {900.f, 300.f}, engine::Color::White());
  auto* update =
      ui::MakeButton(root, "Update", "Update", "btn_green", {0.5f, 0.5f}, {0.f, -150.f}, {420.f, 130.f});
  auto* close = ui::MakeButton(root, "ButtonX", "X", "btn_red", {0.5f, 0.5f}, {400.f, 420.f}, {110.f, 110.f});
  auto* panel = root->AddComponent<UpdateVersionPanel>();
  panel->buttonX = close->gameObject();
  engine::Ref<UpdateVersionPanel> self(panel);
  update->onClick.AddListener([self] {
    if (auto* p = self.Get()) p->OnClickNewVersion();
  });
  close->onClick.AddListener([self] {
    if (auto* p = self.Get()) p->OnHide();
  });
  return panel;
}

// True hides the close button: OfferIfNeeded passes the obligatory flag here.
void UpdateVersionPanel::Init(bool canDisable) {
  animation = "Appear";
  if (canDisable) {
    if (auto* x = buttonX.Get()) x->SetActive(false);
  }
  engine::PreferenceStore::Current().SetInt(PreferenceKeys::First_Play, 0);
}

// Leaves the panel open and showPopup raised; closing is left to OnHide.
void UpdateVersionPanel::OnClickNewVersion() {
  const std::string url = engine::Settings::Current().GetString("store.page_url");
  if (UrlOpener()) {
    UrlOpener()(url);
  } else {
    engine::Log::Info("open store page '{}'", url);
  }
}

void UpdateVersionPanel::OnHide() {
  // A second tap during the closing delay would otherwise start another coroutine and destroy the
  // object twice.
  if (hiding_) return;
  hiding_ = true;
  if (auto* data = DataController::Existing()) data->showPopup = false;
  animation = "Disappear";
  StartCoroutine(HideAfterDisappear());
}

engine::Routine UpdateVersionPanel::HideAfterDisappear() {
  // Keeps the object alive for 0.4 s of game time so that "Disappear" can be seen.
  co_await engine::WaitForSeconds{0.4f};
  engine::Destroy(gameObject());
}

}  // namespace mk
