// The templates of the tutorials that introduce a feature once the player
// meets it: the incoming queue, the inventory, the shop, a
// full board, the double bubble, and the restaurant's daily missions and
// second-room story.

#include "progression/tutorial/TutorialFeatureCatalogue.h"

#include <functional>

#include "platform/GameObject.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UiFactory.h"
#include "progression/daily/DailyMissionPanelController.h"
#include "progression/tutorial/TutorialBuild.h"
#include "progression/tutorial/TutorialCatalogue.h"
#include "progression/tutorial/TutorialFeatureSteps.h"
#include "progression/tutorial/TutorialTemplate.h"

namespace mk {

namespace {

namespace factory = engine::ui::factory;
using namespace tutorial_build;

// Items waiting for a free cell come out of the queue button: take two.
void BuildQueue() {
  auto* tut = TutorialTemplate::Create("11100000");
  auto* step = tut->AddStep("TakeFromQueue");
  tut->AddMask(step);
  auto* dialog = Say(step, "tut_11100000_queue");
  // At level 2 the first order's items come next: where they are made.
  dialog->shouldShowTutOrder = true;
  dialog->pfTutShowOrderInfo = [] { TutorialCatalogue::Create("TutShowOrderInfo"); };
  auto* queue = step->AddComponent<QueueItemTutorial>();
  queue->btnQueue =
      GoButton(step, "BtnQueue", {170.f, 170.f}, Call(queue, &QueueItemTutorial::OnClickQueueItem))
          ->gameObject();
  Finish(tut);
}

// Level 3: what was stored comes back out. An empty inventory ends it at once.
void BuildInventory() {
  auto* tut = TutorialTemplate::Create("GetItemFromInventoryTutorial");
  auto* open = tut->AddStep("OpenInventory");
  tut->AddMask(open);
  Say(open, "tut_inventory_open");
  auto* opener = open->AddComponent<GetItemFromInventoryTutorial>();
  opener->isGetItemFromInventoryTutorial = true;
  opener->btnInventory = GoButton(open, "BtnInventory", {170.f, 170.f},
                                  Call(opener, &GetItemFromInventoryTutorial::OnBtnInventoryClick))
                             ->gameObject();

  // The panel draws over the tutorial: the player taps the stored item in it.
  auto* take = tut->AddStep("TakeItem");
  Say(take, "tut_inventory_take");
  take->AddComponent<GetItemFromInventoryTutorial>()->waitForTake = true;
  Finish(tut);
}

// Level 5: the shop and its free supply.
void BuildShop() {
  auto* tut = TutorialTemplate::Create("ShopTutorial");
  auto* step = tut->AddStep("OpenShop");
  tut->AddMask(step);
  Say(step, "tut_shop_open");
  auto* shop = step->AddComponent<ShopTutorial>();
  shop->btnShop =
      GoButton(step, "BtnShop", {200.f, 110.f}, Call(shop, &ShopTutorial::OnClickBtnShop))->gameObject();
  Finish(tut);
}

// A full board with nothing to merge: drag an item into the inventory.
void BuildFullBoard(const std::string& itemId) {
  auto* tut = TutorialTemplate::Create("20000000");
  auto* step = tut->AddStep("DropIntoInventory");
  tut->AddMask(step);
  auto* drop = step->AddComponent<DropInventoryTutorial>();
  drop->itemId = itemId;
  drop->key = "tut_20000000_store";
  drop->handTutorial = tut->hand;
  Finish(tut);
}

// A bubble that pops unless it is freed: free this one on the house.
void BuildDoubleBubble() {
  auto* tut = TutorialTemplate::Create("tutorialDoubBubble");
  auto* step = tut->AddStep("FreeBubble");
  tut->AddMask(step);
  Say(step, "tut_double_bubble");
  auto* bubble = step->AddComponent<BreakDoubleBubbleTutorial>();
  auto* marker = factory::MakeImage(step, "Marker", engine::art::kInterfaceAtlas, "tut_frame", {0.5f, 0.5f},
                                    {0.f, 0.f}, {170.f, 170.f});
  marker->raycastTarget = false;
  marker->gameObject()->SetActive(false);
  bubble->marker = marker->gameObject();
  auto* unlock = factory::MakeButton(step, "BtnUnlock", TutorialText("txt_free_it"), "btn_green", {0.5f, 0.f},
                                     {330.f, 110.f}, {260.f, 100.f});
  unlock->onClick.AddListener(Call(bubble, &BreakDoubleBubbleTutorial::OnBtnUnlockBubleClick));
  Finish(tut);
}

// Level 8 in the restaurant: the daily missions panel, opened for the player.
void BuildDailyMission() {
  auto* tut = TutorialTemplate::Create("ShowDailyMission");
  auto* step = tut->AddStep("Missions");
  tut->AddContinue(step);
  auto* dialog = Say(step, "tut_daily_mission");
  engine::Ref<GreetingTutorialState> ref = dialog;
  auto* open = factory::MakeButton(step, "BtnOpen", TutorialText("txt_show_me"), "btn_green", {0.5f, 0.f},
                                   {330.f, 110.f}, {260.f, 100.f});
  open->onClick.AddListener([ref] {
    DailyMissionPanelController::Spawn();
    if (ref) ref->OnClickChangeState();
  });
  Finish(tut);
}

// The second dining room opens: two lines from the guide.
void BuildOpenRes2() {
  auto* tut = TutorialTemplate::Create("Story_OpenRes2");
  for (int i = 1; i <= 2; ++i) {
    auto* page = tut->AddStep("Line" + std::to_string(i));
    tut->AddContinue(page);
    Say(page, "tut_story_open_res2_" + std::to_string(i));
  }
  Finish(tut);
}

}  // namespace

void RegisterFeatureTutorials() {
  TutorialCatalogue::Register("11100000", BuildQueue);
  TutorialCatalogue::Register("GetItemFromInventoryTutorial", BuildInventory);
  TutorialCatalogue::Register("ShopTutorial", BuildShop);
  TutorialCatalogue::Register("20000000", [] { BuildFullBoard("1_1_2"); });
  TutorialCatalogue::Register("tutorialDoubBubble", BuildDoubleBubble);
  TutorialCatalogue::Register("ShowDailyMission", BuildDailyMission);
  TutorialCatalogue::Register("Story_OpenRes2", BuildOpenRes2);
}

void CreateFullBoardTutorial(const std::string& itemId) { BuildFullBoard(itemId); }

}  // namespace mk
