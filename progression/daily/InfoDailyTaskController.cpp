/*
 * Builds the popup that explains daily orders and tries to start a follow-up tutorial when it goes
 * away. OnHide works in two passes: the first call only starts the timed close, and a call that
 * arrives while closing does the real hide and the tutorial check.
 */
#include "progression/daily/InfoDailyTaskController.h"

#include "core/store/DataController.h"
#include "platform/ui/Text.h"
#include "progression/TutorialStart.h"
#include "ui/popup/PopupView.h"

namespace mk {

InfoDailyTaskController* InfoDailyTaskController::Spawn() {
  PopupView view =
      PopupView::Build(kObjectName, popup::Tr("txt_daily_orders", "Daily Orders"), {900.f, 760.f}, true);
  auto* panel = view.root->AddComponent<InfoDailyTaskController>();
  popup::Bind<InfoDailyTaskController>(view.close, panel,
                                       [](InfoDailyTaskController& p) { p.OnClickClose(); });
  const char* lines[] = {
      "txt_daily_info_1", "These customers only drop by today: serve them before their clock runs out.",
      "txt_daily_info_2", "Serve one in time and the next asks a little more and pays better.",
      "txt_daily_info_3", "Miss one and the next is easier. A new day brings new customers.",
  };
  // The array holds pairs of text key and English fallback, so i = 1 reads entries 2 and 3 and
  // places its label at y = -20.
  for (int i = 0; i < 3; ++i) {
    auto* text =
        popup::Label(view.panel, "Info" + std::to_string(i + 1), popup::Tr(lines[2 * i], lines[2 * i + 1]),
                     36.f, {0.f, 150.f - 170.f * static_cast<float>(i)}, {780.f, 150.f});
    text->alignment = engine::ui::TextAnchor::MiddleCenter;
  }
  if (auto* data = DataController::Existing()) data->showPopup = true;
  panel->OnShow(PanelType::none);
  return panel;
}

void InfoDailyTaskController::OnHide() {
  if (!IsClosing()) {
    Close(kCloseSeconds);
    return;
  }
  BasePanel::OnHide();
  auto* data = DataController::Existing();
  // The tutorial is recorded as done only after Try succeeds, so a refused start gets another
  // chance at the next close.
  if (!data || data->IsDoneTutorial(kFollowUpTutorial) || !TutorialStart::Try(kFollowUpTutorial)) return;
  data->AddDoneTutorial(kFollowUpTutorial);
  data->SaveData(false);
}

}  // namespace mk
