/*
 * Builds four tutorial templates in code and registers a builder for each under a string id, so
 * that the catalogue can call it by that id. A builder creates the template, adds step objects,
 * puts a dialogue line and a behaviour component on them, wires buttons to that component's
 * methods and closes with Finish. Markers and buttons that belong over a game object start
 * inactive, because their place is known only once the step is running. AddOpenChestButton stands
 * apart: it adds one button to a step its caller has already built.
 */
#include "progression/tutorial/TutorialMergeCatalogue.h"

#include "board/BoardController.h"
#include "board/ItemController.h"
#include "board/screen/InfoDetailController.h"
#include "monetization/shop/CurrencyPopups.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UiFactory.h"
#include "progression/tutorial/TutorialBoardSteps.h"
#include "progression/tutorial/TutorialBuild.h"
#include "progression/tutorial/TutorialCatalogue.h"
#include "progression/tutorial/TutorialDialogViews.h"
#include "progression/tutorial/TutorialFeatureSteps.h"
#include "progression/tutorial/TutorialMergeSteps.h"
#include "progression/tutorial/TutorialSteps.h"
#include "progression/tutorial/TutorialTemplate.h"

namespace mk {

namespace {

using namespace tutorial_build;
namespace factory = engine::ui::factory;

// Level 2: the first order's first item, and the chain it comes from.
void BuildShowOrderInfo() {
  auto* tut = TutorialTemplate::Create("TutShowOrderInfo");
  auto* step = tut->AddStep("ShowOrder");
  tut->AddMask(step);
  Say(step, "tut_show_order_info");
  auto* show = step->AddComponent<ShowOrderInfoController>();
  show->btnShowOrder =
      GoButton(step, "BtnShowOrder", {96.f, 96.f}, Call(show, &ShowOrderInfoController::OnShowOrderClick))
          ->gameObject();
  // Hidden until ShowOrderInfoController::Place finds the order's item. PlaceOn then activates and
  // moves it in one call, so the player does not see it at the position it was built at.
  show->btnShowOrder->SetActive(false);
  Finish(tut);
}

// The first empty producer: its recharge is on the house, then a word on tapping it again.
void BuildRecharge() {
  auto* tut = TutorialTemplate::Create("tutorialRecharge");
  auto* free = tut->AddStep("RechargeFree");
  tut->AddMask(free);
  Say(free, "tut_recharge_free");
  auto* recharge = free->AddComponent<RechargeTutorial>();
  recharge->btnGo =
      GoButton(free, "BtnRecharge", {170.f, 100.f}, Call(recharge, &RechargeTutorial::OnClickBtnRecharge))
          ->gameObject();
  recharge->btnGo->SetActive(false);

  // No mask: the player taps the refilled producer where the marker shows.
  auto* again = tut->AddStep("TapAgain");
  auto* dialog = Say(again, "tut_recharge_done");
  auto* tap = again->AddComponent<TapHereTutorial>();
  auto* info = InfoDetailController::Current();
  // Read while the template is being built, so this is the item in the bar at that moment, not the
  // one shown when the second step starts.
  if (info && info->bar().iid) tap->ItemID = info->bar().iid->ID;
  auto* marker = factory::MakeImage(again, "Marker", engine::art::kInterfaceAtlas, "tut_frame", {0.5f, 0.5f},
                                    {0.f, 0.f}, {170.f, 170.f});
  // The marker only points. As a raycast target it would take the tap meant for the producer under
  // it.
  marker->raycastTarget = false;
  marker->gameObject()->SetActive(false);
  tap->tfResetPosition.emplace_back(marker->gameObject());
  auto* ok = ContinueButton(again, dialog, "BtnOk", "txt_ok", {330.f, 110.f});
  // Undoes the IgnoreLoopTutorial(true) that TapHereTutorial::Find sets. Nothing else in that
  // component clears it.
  ok->onClick.AddListener(Call(tap, &TapHereTutorial::ResetIgnoreLoopTutorial));
  Finish(tut);
}

// Draws the template over the popup it explains.
void RaiseOver(TutorialTemplate* tut, engine::GameObject* popup) {
  // The order is worked out from the popup's own canvas: a popup at 500 puts the template at 501
  // and its dialogue at 502. If the popup or the template has no canvas, the orders stay as they
  // were.
  auto* below = popup ? popup->GetComponent<engine::ui::Canvas>() : nullptr;
  auto* root = tut->gameObject()->GetComponent<engine::ui::Canvas>();
  if (!below || !root) return;
  root->sortingOrder = below->sortingOrder + 1;
  if (tut->dialogView) {
    if (auto* dialog = tut->dialogView->gameObject()->GetComponent<engine::ui::Canvas>())
      dialog->sortingOrder = below->sortingOrder + 2;
  }
}

// The energy popup's first opening: gems buy 100 energy; "Later" leaves it to the player.
void BuildFirstBuyEnergy() {
  auto* tut = TutorialTemplate::Create("FirstBuyEnergy");
  auto* popup = engine::SceneManager::FindObjectOfType<BuyEnergyController>();
  // The popup's order is read once, here, so the popup must already exist when this builder runs.
  RaiseOver(tut, popup ? popup->gameObject() : nullptr);
  auto* step = tut->AddStep("BuyWithGems");
  tut->AddMask(step);
  auto* dialog = Say(step, "tut_first_buy_energy");
  auto* buy = step->AddComponent<RechargeTutorial>();
  // Makes Place look for the popup's gem button instead of the bar's, and makes LateUpdate end the
  // step when the popup closes.
  buy->energyPopup = true;
  buy->btnGo = GoButton(step, "BtnBuy", {340.f, 130.f}, Call(buy, &RechargeTutorial::OnClickBtnRechargeGem))
                   ->gameObject();
  buy->btnGo->SetActive(false);
  ContinueButton(step, dialog, "BtnLater", "txt_later", {330.f, 110.f});
  Finish(tut);
}

// After the daily orders' explanation: a better order follows one served in time.
void BuildDailyTask2() {
  auto* tut = TutorialTemplate::Create("tut_dailyTask_2");
  auto* step = tut->AddStep("DailyBonus");
  tut->AddMask(step);
  auto* dialog = Say(step, "tut_daily_task_2");
  auto* frame = factory::MakeImage(step, "FocusFrame", engine::art::kInterfaceAtlas, "tut_frame",
                                   {0.5f, 0.5f}, {0.f, 0.f}, {260.f, 300.f});
  frame->raycastTarget = false;
  frame->gameObject()->SetActive(false);
  step->AddComponent<DailyOrderFocusTutorial>()->focusFrame = frame->gameObject();
  OkButton(step, dialog);
  Finish(tut);
}

}  // namespace

void AddOpenChestButton(engine::GameObject* step, GreetingTutorialState* dialog,
                        MergeItemFocusTutorial* focus) {
  auto* info = step->AddComponent<ItemInformationTutorial>();
  auto* open = factory::MakeButton(step, "BtnOpen", TutorialText("txt_open_it"), "btn_green", {0.5f, 0.f},
                                   {80.f, 110.f}, {220.f, 100.f});
  // The listener outlives this call, so it holds Refs and tests each one at the tap instead of
  // keeping raw pointers to components that may be destroyed by then.
  engine::Ref<MergeItemFocusTutorial> focusRef = focus;
  engine::Ref<ItemInformationTutorial> infoRef = info;
  engine::Ref<GreetingTutorialState> dialogRef = dialog;
  // The bar opens the chest it shows: select the framed chest first.
  open->onClick.AddListener([focusRef, infoRef, dialogRef] {
    auto* board = TutorialBoard();
    auto* cell = focusRef ? focusRef->activeHolder.Get() : nullptr;
    auto* chest = cell ? cell->GetComponentInChildren<ItemController>() : nullptr;
    // A click on an item that is already selected uses it, so the click is sent only while
    // something else is selected.
    if (board && chest && board->model().selected != chest->instanceId) board->OnItemClick(*chest);
    if (infoRef) infoRef->OnClickOpenChest();
    // Continuing comes last and does not depend on the chest having been found, so a missing chest
    // cannot hold the step.
    if (dialogRef) dialogRef->OnClickChangeState();
  });
}

// Only ties ids to builders; no template is created here. Each id is written a second time in its
// builder's Create call, so a rename has to touch both places.
void RegisterMergeTutorials() {
  TutorialCatalogue::Register("TutShowOrderInfo", BuildShowOrderInfo);
  TutorialCatalogue::Register("tutorialRecharge", BuildRecharge);
  TutorialCatalogue::Register("FirstBuyEnergy", BuildFirstBuyEnergy);
  TutorialCatalogue::Register("tut_dailyTask_2", BuildDailyTask2);
}

}  // namespace mk
