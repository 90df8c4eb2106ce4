/*
 * Builds a notice with a message, an OK button and a close button, and puts it on the panel stack
 * as ItemMessagePanel. Both buttons and the back key end in OnClickClose.
 */
#include "ui/popup/MessagePanel.h"

#include <algorithm>

#include "core/store/DataController.h"
#include "platform/ui/Text.h"
#include "ui/popup/PopupView.h"

namespace mk {

MessagePanel* MessagePanel::Spawn(const std::string& message) {
  PopupView view = PopupView::Build(kObjectName, popup::Tr("txt_notice", "Notice"), {860.f, 620.f}, true);
  auto* panel = view.root->AddComponent<MessagePanel>();
  panel->messageText = popup::Label(view.panel, "MessageText", message, 44.f, {0.f, 40.f}, {740.f, 280.f});
  auto* ok = popup::Button(view.panel, "BtnOk", popup::Tr("txt_ok", "OK"), "btn_green", {0.f, -200.f}, {360.f, 120.f});
  popup::Bind<MessagePanel>(ok, panel, [](MessagePanel& p) { p.OnClickClose(); });
  popup::Bind<MessagePanel>(view.close, panel, [](MessagePanel& p) { p.OnClickClose(); });
  panel->OnShow(PanelType::ItemMessagePanel);
  return panel;
}

void MessagePanel::OnClickClose() { Close(); }

void MessagePanel::OnHide() {
  // Leaves the stack but keeps the popup flag of whatever it reported over.
  auto* data = DataController::Existing();
  // BasePanel::OnHide clears the flag, so its value is read before and written back after: a popup
  // underneath that had set it still finds it true.
  const bool flag = data && data->showPopup;
  BasePanel::OnHide();
  if (data) data->showPopup = flag;
}

}  // namespace mk
