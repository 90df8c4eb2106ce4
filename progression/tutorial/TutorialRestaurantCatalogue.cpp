// The templates of the restaurant's task tutorials: the first task detail, the
// task list, the level-up from the top bar, the decoration and a ready task in
// the list. They run over the restaurant's popups, never pause the game (the
// popups' own waits run on game time) and point at the game's own buttons; a
// step whose button is gone for a few seconds removes its tutorial.

#include "progression/tutorial/TutorialRestaurantCatalogue.h"

#include <functional>

#include "platform/GameObject.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UiFactory.h"
#include "progression/restaurant/TaskDetailPanel.h"
#include "progression/restaurant/TaskPanelController.h"
#include "progression/tutorial/TutorialBoardSteps.h"
#include "progression/tutorial/TutorialCatalogue.h"
#include "progression/tutorial/TutorialConditions.h"
#include "progression/tutorial/TutorialDialogViews.h"
#include "progression/tutorial/TutorialRestaurantSteps.h"
#include "progression/tutorial/TutorialTemplate.h"
#include "ui/popup/PopupView.h"
#include "ui/topbar/TopBarController.h"

namespace mk {

namespace {

namespace factory = engine::ui::factory;

// Above every popup, so the guide can speak over the task list and its detail.
constexpr int kOverPopupsOrder = PopupView::kSortingOrder + 200;
constexpr int kFurnitureOfLevel1 = 100;  // the piece the first level restores

TutorialTemplate* OverPopups(std::string_view id) {
  auto* tut = TutorialTemplate::Create(id);
  if (auto* canvas = tut->gameObject()->GetComponent<engine::ui::Canvas>())
    canvas->sortingOrder = kOverPopupsOrder;
  if (tut->dialogView) {
    if (auto* overlay = tut->dialogView->gameObject()->GetComponent<engine::ui::Canvas>())
      overlay->sortingOrder = kOverPopupsOrder + 20;
  }
  return tut;
}

constexpr float kBubbleLow = 30.f;     // under a popup's buttons
constexpr float kBubbleHigh = 1250.f;  // over the restaurant's bottom rows

GreetingTutorialState* Say(engine::GameObject* step, const std::string& key, float bubbleY = 250.f) {
  step->AddComponent<DialogPlacementTutorial>()->y = bubbleY;
  auto* dialog = step->AddComponent<GreetingTutorialState>();
  dialog->dialogType = 1;
  dialog->key = key;
  dialog->shouldPauseGame = false;
  return dialog;
}

template <class T>
std::function<void()> Call(T* component, void (T::*method)()) {
  engine::Ref<T> ref = component;
  return [ref, method] {
    if (auto* c = ref.Get()) (c->*method)();
  };
}

// A glowing tap area kept over the game object `find` names; it presses `onClick`.
// With `panel`, the popup that holds the target: closing it ends the tutorial.
void TapOver(engine::GameObject* step, const std::string& name, engine::Vec2 size,
             std::function<engine::GameObject*()> find, std::function<void()> onClick, float grace = 3.f,
             std::function<const BasePanel*()> panel = {}) {
  auto* image = factory::MakeImage(step, name, engine::art::kInterfaceAtlas, "tut_frame", {0.5f, 0.5f},
                                   {0.f, 0.f}, size);
  image->gameObject()->SetActive(false);
  auto* button = image->gameObject()->AddComponent<engine::ui::Button>();
  button->onClick.AddListener(std::move(onClick));
  auto* follower = step->AddComponent<TutorialTargetFollower>();
  follower->find = std::move(find);
  follower->marker = image->gameObject();
  follower->missingGrace = grace;
  follower->panel = std::move(panel);
}

// A button beside the bubble: under it, or over it where the bubble sits at the bottom.
void BubbleButton(engine::GameObject* step, const std::string& name, const std::string& textKey,
                  std::function<void()> onClick, float bubbleY = 250.f) {
  const float y = bubbleY < 250.f ? bubbleY + 420.f : bubbleY - 140.f;
  auto* button = factory::MakeButton(step, name, TutorialText(textKey), "btn_green", {0.5f, 0.f}, {330.f, y},
                                     {260.f, 100.f});
  button->onClick.AddListener(std::move(onClick));
}

void OkButton(engine::GameObject* step, GreetingTutorialState* dialog, float bubbleY = 250.f) {
  engine::Ref<GreetingTutorialState> ref = dialog;
  BubbleButton(
      step, "BtnOk", "txt_ok",
      [ref] {
        if (ref) ref->OnClickChangeState();
      },
      bubbleY);
}

void Finish(TutorialTemplate* tut) {
  auto* last = tut->AddStep("Done");
  last->AddComponent<HideTutorialDialog>();
  last->AddComponent<TutorialEndState>();
  tut->Begin();
}

engine::GameObject* ClaimButton() {
  auto* detail = TaskDetailPanel::Current();
  return detail && detail->claimBtn ? detail->claimBtn->gameObject() : nullptr;
}

engine::GameObject* TaskListObject() {
  auto* list = TaskPanelController::Current();
  return list ? list->gameObject() : nullptr;
}

const BasePanel* TaskList() { return TaskPanelController::Current(); }

const BasePanel* TaskDetail() { return TaskDetailPanel::Current(); }

engine::GameObject* LevelUpButton() {
  // The plain level-up where no video is offered, else the one beside the doubled claim.
  for (const char* path :
       {"PanelLevel/Panel/GOLevelUpNoAds/BtnLevelUp", "PanelLevel/Panel/GoLevelUp/BtnLevelUp"}) {
    auto* button = engine::GameObject::Find(path);
    if (button && button->activeInHierarchy()) return button;
  }
  return nullptr;
}

// Claims the step's task in the open detail popup.
void ClaimStep(TutorialTemplate* tut, const std::string& key) {
  auto* claim = tut->AddStep("Claim");
  tut->AddMask(claim);
  Say(claim, key, kBubbleLow);
  auto* detail = claim->AddComponent<TaskPanelTutorial>();
  // The popup opens after the camera has reached the task's furniture.
  TapOver(claim, "BtnClaim", {340.f, 140.f}, ClaimButton,
          Call(detail, &TaskPanelTutorial::OnTaskDetailClickFinish), 4.f, TaskDetail);
}

// The first task's detail: what a task needs and pays, then the claim.
void Build0_1_1_1() {
  auto* tut = OverPopups("0_1_1_1");
  ClaimStep(tut, "tut_0_1_1_1_detail");
  // The claim pays after a second and closes the popup; the guide then sums it up.
  tut->AddStep("WaitClaim")->AddComponent<TimeDelayTutorialState>()->delay = 1.3f;
  auto* after = tut->AddStep("AfterClaim");
  tut->AddMask(after);
  OkButton(after, Say(after, "tut_0_1_1_1_reward"));
  after->AddComponent<CharacterVirtualCameraAssign>();
  Finish(tut);
}

// Nine tasks in: the task list and what its rows say.
void Build15000000() {
  auto* tut = OverPopups("15000000");
  auto* open = tut->AddStep("OpenTasks");
  tut->AddMask(open);
  Say(open, "tut_15000000_tasks");
  open->AddComponent<ShowRes2Tutorial>();
  auto* opener = open->AddComponent<TaskPanelTutorial>();
  TapOver(
      open, "BtnTask", {260.f, 150.f},
      [] { return engine::GameObject::Find("MainCanvas/MainMenuState/BottomRegion/BtnTask"); },
      Call(opener, &TaskPanelTutorial::OnClickOpenTaskPanel));

  auto* rows = tut->AddStep("TaskRows");
  tut->AddMask(rows);
  Say(rows, "tut_15000000_rows", kBubbleLow);
  auto* closer = rows->AddComponent<TaskPanelTutorial>();
  BubbleButton(rows, "BtnOk", "txt_ok", Call(closer, &TaskPanelTutorial::OnClickCloseTaskPanel), kBubbleLow);
  // No tap area: the follower only watches that the list is still open.
  auto* watch = rows->AddComponent<TutorialTargetFollower>();
  watch->find = TaskListObject;
  watch->panel = TaskList;
  Finish(tut);
}

// Level 1's last task: the level badge of the top bar, then the level-up.
void Build17000000() {
  auto* tut = OverPopups("17000000");
  auto* badge = tut->AddStep("LevelButton");
  tut->AddMask(badge);
  Say(badge, "tut_17000000_level");
  auto* level = badge->AddComponent<InstructionFinishLevelTutorial>();
  TapOver(
      badge, "BtnLevel", {180.f, 180.f},
      [] {
        auto* top = TopBarController::Current();
        return top ? top->tfLevel.Get() : nullptr;
      },
      Call(level, &InstructionFinishLevelTutorial::OnBtnFinishLevelClick));

  auto* up = tut->AddStep("LevelUp");
  tut->AddMask(up);
  Say(up, "tut_17000000_levelup");
  auto* panel = up->AddComponent<PanelLevelTutorial>();
  TapOver(up, "BtnLevelUp", {340.f, 140.f}, LevelUpButton,
          Call(panel, &PanelLevelTutorial::OnBtnLevelUpClick));
  Finish(tut);
}

// Level 2's first task opens the decoration: the button, a piece's chooser and a look.
void Build13000000() {
  auto* tut = OverPopups("13000000");
  auto* decorate = tut->AddStep("Decorate");
  tut->AddMask(decorate);
  Say(decorate, "tut_13000000_decorate");
  auto* menu = decorate->AddComponent<MainMenuTutorial>();
  menu->TutorialStep = 3;
  TapOver(
      decorate, "BtnDecoration", {300.f, 150.f},
      [] { return engine::GameObject::Find("MainCanvas/MainMenuState/BottomRegion/BtnDecoration"); },
      Call(menu, &MainMenuTutorial::OnClickDecorationBtn));

  auto* piece = tut->AddStep("Renovate");
  tut->AddMask(piece);
  Say(piece, "tut_13000000_renovate");
  piece->AddComponent<FocusFurnitureTutorial>()->funitureId = kFurnitureOfLevel1;
  auto* renovate = piece->AddComponent<RenovateBtnTutorial>();
  renovate->furnitureId = kFurnitureOfLevel1;
  BubbleButton(piece, "BtnRenovate", "txt_restyle", Call(renovate, &RenovateBtnTutorial::OnClickRenovate));

  auto* look = tut->AddStep("TryLook");
  tut->AddMask(look);
  Say(look, "tut_13000000_skin", kBubbleHigh);
  auto* skin = look->AddComponent<DecorationSkinTutorial>();
  skin->furnitureId = kFurnitureOfLevel1;
  skin->skin = 2;
  TapOver(
      look, "BtnSkin", {220.f, 260.f},
      [] {
        return engine::GameObject::Find("MainCanvas/DecorationSkinState/BottomRegion/Panel/Content/Skin2");
      },
      Call(skin, &DecorationSkinTutorial::OnClickSkin));

  // The chooser is the player's now: apply a look or close it.
  auto* choose = tut->AddStep("Choose");
  OkButton(choose, Say(choose, "tut_13000000_apply", kBubbleHigh), kBubbleHigh);
  Finish(tut);
}

// A ready task in the open list: finish it, then claim it.
void Build12000000() {
  auto* tut = OverPopups("12000000");
  auto* finish = tut->AddStep("FinishTask");
  tut->AddMask(finish);
  Say(finish, "tut_12000000_finish", kBubbleLow);
  auto* row = finish->AddComponent<TaskPanelTutorial>();
  row->taskId = TutorialConditions::kListTutorial.task;
  TapOver(
      finish, "BtnFinish", {240.f, 130.f},
      [] {
        auto* list = TaskPanelController::Current();
        auto* item =
            list ? list->GetTaskItemController(std::string(TutorialConditions::kListTutorial.task)) : nullptr;
        return item && item->BtnFinish ? item->BtnFinish->gameObject() : nullptr;
      },
      Call(row, &TaskPanelTutorial::OnClickFinishTask), 3.f, TaskList);
  ClaimStep(tut, "tut_12000000_claim");
  Finish(tut);
}

}  // namespace

void RegisterRestaurantTutorials() {
  TutorialCatalogue::Register("0_1_1_1", Build0_1_1_1);
  TutorialCatalogue::Register("15000000", Build15000000);
  TutorialCatalogue::Register("17000000", Build17000000);
  TutorialCatalogue::Register("13000000", Build13000000);
  TutorialCatalogue::Register("12000000", Build12000000);
}

}  // namespace mk
