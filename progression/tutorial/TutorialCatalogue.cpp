/*
 * Holds the tutorials by id and decides which one starts when a scene has loaded or an item
 * appears on the board. Builders are registered as functions; running one creates a template, adds
 * its steps and begins it. TutorialTriggers turns bus messages into calls of the On... methods,
 * which check the player's record of finished tutorials, pick a candidate, record it and create
 * it. Those methods return the id they started, or an empty string when nothing was started. The
 * record is usually written at the start and not at the end, so a tutorial is not offered twice.
 */
#include "progression/tutorial/TutorialCatalogue.h"

#include <algorithm>
#include <map>
#include <set>

#include "board/BoardController.h"
#include "board/screen/InventoryPanelController.h"
#include "board/screen/ItemInQueueController.h"
#include "core/config/FirebaseServiceController.h"
#include "core/data/ItemDataBase.h"
#include "core/messaging/MessageManager.h"
#include "core/segment/AdPlacements.h"
#include "core/store/DataController.h"
#include "events/rank/RankEventServices.h"
#include "events/rank/RankHud.h"
#include "monetization/shop/ShopElements.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "progression/daily/DailytaskUIController.h"
#include "progression/tutorial/TutorialBoardSteps.h"
#include "progression/tutorial/TutorialConditions.h"
#include "progression/tutorial/TutorialDialogViews.h"
#include "progression/tutorial/TutorialFeatureCatalogue.h"
#include "progression/tutorial/TutorialMergeCatalogue.h"
#include "progression/tutorial/TutorialRestaurantCatalogue.h"
#include "progression/tutorial/TutorialSteps.h"
#include "progression/tutorial/TutorialTemplate.h"
#include "ui/hub/UIController.h"

namespace mk {

namespace {

// The map is made on first use, so registration works however early it is called. The transparent
// comparison lets a string_view be looked up without building a string.
std::map<std::string, TutorialCatalogue::Build, std::less<>>& Builders() {
  static std::map<std::string, TutorialCatalogue::Build, std::less<>> builders;
  return builders;
}

DataController* Data() { return DataController::Existing(); }
// Also answers false when there is no player data, so false alone does not prove that a tutorial
// is still open.
bool Done(std::string_view id) { return Data() && Data()->IsDoneTutorial(std::string(id)); }

// The opening of a new game on the board: merge the two plates, tap the
// fridge, serve the first order. A step whose items are gone ends at once,
// so the tutorial never holds a board that cannot show it.
void Build3_1_3() {
  auto* tut = TutorialTemplate::Create("3_1_3");
  auto* merge = tut->AddStep("MergeFirstItems");
  tut->AddMask(merge);
  auto* mergeStep = merge->AddComponent<MergeEventListenerTutorial>();
  mergeStep->itemId = "1_1_1";
  mergeStep->key = "tut_3_1_3_merge";
  mergeStep->handTutorial = tut->hand;

  auto* producer = tut->AddStep("TapProducer");
  tut->AddMask(producer);
  auto* frame = engine::ui::factory::MakeImage(producer, "FocusFrame", engine::art::kInterfaceAtlas,
                                               "tut_frame", {0.5f, 0.5f}, {0.f, 0.f}, {170.f, 170.f});
  // The frame lies over the producer and must let the tap through to it.
  frame->raycastTarget = false;
  auto* spawn = producer->AddComponent<MergeSpawnEventListener>();
  spawn->itemId = "1_2_4";
  // spawnId is left empty, so the first drop of whatever kind completes the step.
  spawn->numberRequired = 1;
  spawn->key = "tut_3_1_3_producer";
  spawn->handTutorial = tut->hand;
  spawn->focusFrame = frame->gameObject();

  auto* serve = tut->AddStep("ServeFirstOrder");
  tut->AddMask(serve);
  // Unlike the focus frame, this image keeps taking taps, because it becomes a button. It starts
  // in the centre, and InstructionServeTutorial moves it over the order's finish button.
  auto* go = engine::ui::factory::MakeImage(serve, "BtnGo", engine::art::kInterfaceAtlas, "tut_frame",
                                            {0.5f, 0.5f}, {0.f, 0.f}, {190.f, 110.f});
  auto* dialog = serve->AddComponent<GreetingTutorialState>();
  dialog->dialogType = 1;
  dialog->key = "tut_3_1_3_order";
  dialog->shouldPauseGame = false;
  auto* server = serve->AddComponent<InstructionServeTutorial>();
  server->btnGo = go->gameObject();
  auto* goButton = go->gameObject()->AddComponent<engine::ui::Button>();
  engine::Ref<InstructionServeTutorial> serverRef = server;
  goButton->onClick.AddListener([serverRef] {
    if (serverRef) serverRef->OnBtnGoClick();
  });

  auto* last = tut->AddStep("Done");
  last->AddComponent<HideTutorialDialog>();
  last->AddComponent<TutorialEndState>();
  tut->Begin();
}

// The first visit of the restaurant: the guide says hello and points at Play.
// It neither pauses nor blocks the screen, so the restaurant stays usable.
void Build10000000() {
  auto* tut = TutorialTemplate::Create("10000000");
  auto* hello = tut->AddStep("Welcome");
  auto* dialog = hello->AddComponent<GreetingTutorialState>();
  dialog->dialogType = 1;
  dialog->key = "tut_10000000_welcome";
  dialog->shouldPauseGame = false;
  hello->AddComponent<MainMenuTutorial>()->TutorialStep = 1;
  auto* hub = UIController::Current();
  engine::GameObject* play = hub ? hub->goBtnPlay.Get() : nullptr;
  // Without a Play button on screen the step is just the greeting, with no mask and no hand.
  if (play) {
    // Everything but Play dims; the dim lets taps through, so the restaurant stays usable.
    tut->AddMask(hello)->GetComponent<engine::ui::Image>()->raycastTarget = false;
    Highlight(play);
  }
  if (play && tut->hand) {
    // The fingertip (the hand's top) rests on the button, a little right of and below its centre.
    const engine::Vec2 centre = play->transform().position();
    // Stays zero when the button has no rectangle, and the fingertip then rests on its centre.
    engine::Vec2 lean{0.f, 0.f};
    if (auto* rect = play->GetComponent<engine::ui::RectTransform>()) {
      const auto bounds = rect->ScreenBounds();
      // The offset grows with the button: one 200 wide and 100 high gives 44 to the right and 10
      // down.
      lean = {bounds.width * 0.22f, -bounds.height * 0.1f};
    }
    tut->hand->SetActive(true);
    tut->hand->transform().SetPosition(centre + lean);
  }
  tut->Begin();
}

// Introduces one item when it first shows up on the board: the guide names it
// and a frame marks it. It neither pauses nor covers the board; "OK" ends it.
void BuildItemIntroduction(const std::string& id) {
  auto* tut = TutorialTemplate::Create(id);
  auto* intro = tut->AddStep("Introduce");
  auto* frame = engine::ui::factory::MakeImage(intro, "FocusFrame", engine::art::kInterfaceAtlas, "tut_frame",
                                               {0.5f, 0.5f}, {0.f, 0.f}, {170.f, 170.f});
  frame->raycastTarget = false;
  auto* dialog = intro->AddComponent<GreetingTutorialState>();
  dialog->dialogType = 1;
  // The text key is built from the item id, so "23_6_1" reads "tut_item_23_6_1". A new item in the
  // list needs a text under such a key.
  dialog->key = "tut_item_" + id;
  dialog->shouldPauseGame = false;
  auto* focus = intro->AddComponent<MergeItemFocusTutorial>();
  focus->itemId = id;
  focus->focusFrame = frame->gameObject();
  auto* ok = engine::ui::factory::MakeButton(intro, "BtnOk", TutorialText("txt_ok"), "btn_green", {0.5f, 0.f},
                                             {330.f, 110.f}, {220.f, 100.f});
  engine::Ref<GreetingTutorialState> step = dialog;
  ok->onClick.AddListener([step] {
    if (step) step->OnClickChangeState();
  });
  const ItemDataBase* kind = Data() ? Data()->GetItemDataBase(id) : nullptr;
  // Items of type 6 get one more button, which is handed both the dialog and the focus component.
  // When the item's data is not found, the introduction has just the OK button.
  if (kind && kind->ItemType == 6) AddOpenChestButton(intro, dialog, focus);
  auto* last = tut->AddStep("Done");
  last->AddComponent<HideTutorialDialog>();
  last->AddComponent<TutorialEndState>();
  tut->Begin();
}

// The story told after the first level: pages that reveal letter by letter,
// a tap completes or turns the page, "Skip" jumps to the end.
void BuildStory2() {
  auto* tut = TutorialTemplate::Create("Story_2");
  constexpr int kPages = 3;
  // Pages count from 1 because the number is part of both the step name and the text key, from
  // "tut_story_2_1" to "tut_story_2_3".
  for (int i = 1; i <= kPages; ++i) {
    auto* page = tut->AddStep("Page" + std::to_string(i));
    tut->AddContinue(page);
    auto* text = engine::ui::factory::MakeText(page, "DisplayText", "", 56.f, {0.5f, 0.5f}, {0.f, 80.f},
                                               {900.f, 700.f}, engine::Color::White());
    text->alignment = engine::ui::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    auto* story = page->AddComponent<StoryState>();
    story->DisplayText = text;
    story->fullText = TutorialText("tut_story_2_" + std::to_string(i));
    auto* skip = engine::ui::factory::MakeButton(page, "BtnSkip", TutorialText("txt_skip"), "btn_blue",
                                                 {1.f, 1.f}, {-170.f, -330.f}, {240.f, 100.f});
    auto* skipper = skip->gameObject()->AddComponent<BtnSkipController>();
    skipper->StateMachine = tut->machine;
    skipper->TextSkip = "Story_2";
    // The three pages take indexes 0 to 2, so index 3 is the "Done" step added after the loop. A
    // step added between them would shift this target.
    skipper->goToStateIndex = kPages;
    engine::Ref<BtnSkipController> skipRef = skipper;
    skip->onClick.AddListener([skipRef] {
      if (skipRef) skipRef->OnBtnSkipClick();
    });
  }
  // No dialog has to be hidden here, because the pages show their own text and never open the
  // guide's bubble.
  auto* last = tut->AddStep("Done");
  last->AddComponent<TutorialEndState>();
  tut->Begin();
}

}  // namespace

// One list serves both registration and the check for newly appeared items, so an id added here
// gets its template and its trigger together.
const std::vector<std::string>& TutorialCatalogue::ItemIntroductions() {
  static const std::vector<std::string> ids{"23_6_1", "27_4_1", "204_4_3", "107_6_1", "209_4_5", "202_4_5"};
  return ids;
}

// Introduces a listed item the first time it is seen. Ids outside the list, already recorded ones
// and ones without a template give an empty result.
std::string TutorialCatalogue::OnItemAppeared(const std::string& itemId) {
  const auto& ids = ItemIntroductions();
  if (std::find(ids.begin(), ids.end(), itemId) == ids.end() || Done(itemId) || !Has(itemId)) return {};
  // One tutorial at a time: a newcomer waits until the running one has ended.
  if (engine::SceneManager::FindObjectOfType<TutorialTemplate>()) return {};
  // Recorded before the template is built, so another copy of the item does not start it again.
  Data()->AddDoneTutorial(itemId);
  Create(itemId);
  return itemId;
}

// Registering an id a second time replaces the earlier builder.
void TutorialCatalogue::Register(std::string id, Build build) {
  Builders()[std::move(id)] = std::move(build);
}

bool TutorialCatalogue::Has(std::string_view id) { return Builders().find(id) != Builders().end(); }

// Builds the template whether or not it was done before, and records nothing; callers that want it
// once must check and record themselves. An unknown id or an empty builder gives false.
bool TutorialCatalogue::Create(std::string_view id) {
  auto it = Builders().find(id);
  if (it == Builders().end() || !it->second) return false;
  it->second();
  return true;
}

// The once-only counterpart of Create: it refuses without game data or when the id is already
// recorded. The record is written before the builder runs, so a check made during building already
// sees it as done.
bool TutorialCatalogue::Start(std::string_view id) {
  auto it = Builders().find(id);
  if (!Data() || !Data()->gameData || Done(id) || it == Builders().end() || !it->second) return false;
  Data()->AddDoneTutorial(std::string(id));
  it->second();
  return true;
}

void TutorialCatalogue::RegisterBuiltIn() {
  Register("3_1_3", Build3_1_3);
  Register("10000000", Build10000000);
  Register("Story_2", BuildStory2);
  RegisterFeatureTutorials();
  RegisterRestaurantTutorials();
  RegisterMergeTutorials();
  // The item ids come last, so they would replace a builder registered above under the same id.
  // Each function keeps its own copy of the id.
  for (const auto& id : ItemIntroductions()) Register(id, [id] { BuildItemIntroduction(id); });
}

// Returns the first open tutorial in a fixed order and records nothing, so it can be asked freely.
// Example: at level 5 with "3_1_3" and "11100000" done, the inventory tutorial is passed over
// because it needs level 3 exactly, and the shop follows if its offer is active. If that offer is
// not active, the daily tutorial is tested next.
std::string TutorialCatalogue::MergeChainCandidate() {
  auto* data = Data();
  if (!data || !data->gameData) return {};
  const int level = data->Level();
  if (!Done("3_1_3")) return "3_1_3";
  // An open tutorial whose condition fails does not block the chain; the tests below still run.
  if (!Done("11100000") && ItemInQueueController::Current()) return "11100000";
  if (!Done("GetItemFromInventoryTutorial") && level == 3) return "GetItemFromInventoryTutorial";
  // The shop's free supply already taken today leaves nothing free to show.
  if (!Done("ShopTutorial") && level == 5 && DailyOfferElement::IsOfferActive(AdPlacements::EnergyChest))
    return "ShopTutorial";
  // The daily orders wait for a daily card; until one shows, the chain stops here.
  if (!Done("DailyTutorial") && level >= TutorialConditions::kDailyTutorialLevel) return "DailyTutorial";
  // Last, the rank event's introduction: it has no template, the event opens its own panel.
  if (!Done("ShowEventRank2") && level >= ConfigWrapperRankEvent::GetLevelOpenEvent() &&
      ConfigWrapperRankEvent::GetActiveEvent())
    return "ShowEventRank2";
  return {};
}

// Starts at most one tutorial for each load of the board scene. The rank event and the daily
// orders are handled first because they open the game's own panels instead of a template.
std::string TutorialCatalogue::OnMergeSceneLoaded() {
  const std::string id = MergeChainCandidate();
  if (id == "ShowEventRank2") {
    // When the event declines to start, the result is empty and the chain offers it again on the
    // next load.
    if (!InGameEventRank2Controller::TryFirstStart()) return {};
    engine::Log::Debug("event rank 2 tut shown");
    return id;
  }
  if (id == "DailyTutorial") {
    auto* card = engine::SceneManager::FindObjectOfType<DailytaskUIController>();
    // Nothing is recorded without a card, so the daily tutorial remains the candidate for a later
    // load.
    if (!card) return {};
    // No template: the first card's own explanation opens; closing it starts "tut_dailyTask_2".
    card->OnBtnInfoClick();
    Data()->AddDoneTutorial(id);
    Data()->SaveData(false);
    return id;
  }
  // An id without a template is left unrecorded, so it is not lost.
  if (id.empty() || !Has(id)) return {};
  Data()->AddDoneTutorial(id);
  Create(id);
  return id;
}

// Tries three things in order and stops at the first that starts: the full-board tutorial, the
// bubble tutorial, and the introduction of the item itself. The first two need game data, and the
// full-board one also waits until "11100000" is done.
std::string TutorialCatalogue::OnBoardItemPlaced(const std::string& itemId, ITEM_STATUS status) {
  if (!Data() || !Data()->gameData) return {};
  if (!Done("20000000") && Done("11100000")) {
    const std::string candidate = FullBoardCandidate();
    if (!candidate.empty() && !engine::SceneManager::FindObjectOfType<TutorialTemplate>()) {
      engine::Log::Debug("Need sthm in to inventory: {}", TutorialBoard()->model().Records().size());
      // The record uses the fixed id "20000000", while the template is built for the item chosen
      // to be put away. A different item on a later full board therefore does not start it again.
      Data()->AddDoneTutorial("20000000");
      CreateFullBoardTutorial(candidate);
      if (auto* holder = InventoryHolder::Current()) holder->CanClick = false;
      return "20000000";
    }
  }
  // Until it is completed, every bubbled "209_4_1" brings the bubble tutorial back;
  // its unlock button records it.
  if (itemId == "209_4_1" && status == ITEM_STATUS::DOUBLE_BUBBLE && !Done("tutorialDoubBubble") &&
      !engine::GameObject::Find("TutorialtutorialDoubBubble") &&
      !engine::SceneManager::FindObjectOfType<TutorialTemplate>()) {
    Create("tutorialDoubBubble");
    return "tutorialDoubBubble";
  }
  return OnItemAppeared(itemId);
}

// Finds an item to move into the inventory when the player is stuck: the inventory can take one,
// the board is full and no merge is left. An empty result means that one of these fails or that no
// item qualifies.
std::string TutorialCatalogue::FullBoardCandidate() {
  auto* board = TutorialBoard();
  auto* data = Data();
  if (!board || !data || !data->CanPutItemInInventory()) return {};
  auto& model = board->model();
  // The board counts as full when it has at least as many records as cells; with 62 records on 63
  // cells the search ends here.
  if (static_cast<int>(model.Records().size()) < model.CellCount()) return {};
  model.HardKillCanMerge();
  // Either sign of a possible merge is enough to stop, since the player can then free a cell
  // without the inventory.
  if (model.CheckCanMerge() || !model.icCanMerge1.empty()) return {};
  // Collects the item ids that the current orders ask for, so the tutorial does not tell the
  // player to put away something needed. Two orders asking for the same item leave one entry.
  std::set<std::string> required;
  for (const auto& task : data->ListGameCurrentTasks) {
    for (const auto& line : task.CompleteCondition) required.insert(line.Key);
  }
  for (const auto& record : model.Records()) {
    const ItemDataBase* kind = model.Kind(record);
    // Covered or otherwise special items are skipped, as are items of unknown kind or of a type
    // other than 1. The first record that passes the remaining tests is taken.
    if (record.ITEM_STATUS != ITEM_STATUS::NONE || !kind || kind->ItemType != 1) continue;
    if (required.contains(record.ID)) continue;
    if (record.InstanceID == model.icCanMerge1 || record.InstanceID == model.icCanMerge2) continue;
    return record.ID;
  }
  return {};
}

// Greets the player on the first visit of the restaurant and not again. The "tutorial_begin" event
// is sent before the template is created, and the first funnel step after it has been recorded.
std::string TutorialCatalogue::OnRestaurantLoaded() {
  if (!Data() || !Data()->gameData || Done("10000000")) return {};
  if (auto* firebase = FirebaseServiceController::Instance()) firebase->LogEvent("tutorial_begin");
  Create("10000000");
  Data()->AddDoneTutorial("10000000");
  if (auto* firebase = FirebaseServiceController::Instance()) firebase->LogUserGuideByStep("1_game_start");
  return "10000000";
}

// Resets the time scale, so a pause left over from the previous scene does not carry into this
// one; Handle does it again once loading is complete.
void TutorialTriggers::Awake() {
  engine::Time::SetTimeScale(1.f);
  if (auto* bus = MessageManager::Instance()) {
    bus->AddSubcriber(WexelMessageType::OnLoadingCompleted, this);
    bus->AddSubcriber(WexelMessageType::OnItemSpawned, this);
    bus->AddSubcriber(WexelMessageType::OnItemMerged, this);
  }
}

// Mirrors Awake: a message type added there must be removed here too, or the bus would go on
// calling a destroyed object.
void TutorialTriggers::OnDestroy() {
  if (auto* bus = MessageManager::Instance()) {
    bus->RemoveSubcriber(WexelMessageType::OnLoadingCompleted, this);
    bus->RemoveSubcriber(WexelMessageType::OnItemSpawned, this);
    bus->RemoveSubcriber(WexelMessageType::OnItemMerged, this);
  }
}

// Sorts messages by type: spawned and merged items matter in the board scene, and the end of
// loading starts the check that belongs to the scene's name.
void TutorialTriggers::Handle(const Message& message) {
  if (message.type == WexelMessageType::OnItemSpawned) {
    const auto* id = message.Get<std::string>(0);
    const auto* status = message.Get<ITEM_STATUS>(1);
    // The status is optional in the message. Without it the item counts as NONE, which cannot set
    // off the bubble tutorial.
    if (id && sceneName == "Merge")
      TutorialCatalogue::OnBoardItemPlaced(*id, status ? *status : ITEM_STATUS::NONE);
    return;
  }
  if (message.type == WexelMessageType::OnItemMerged) {
    const auto* id = message.Get<std::string>(0);
    // A merge turns two items into one and so frees a cell, which is why it goes straight to the
    // item introduction and skips the full-board check.
    if (id && sceneName == "Merge") TutorialCatalogue::OnItemAppeared(*id);
    return;
  }
  if (message.type != WexelMessageType::OnLoadingCompleted) return;
  engine::Time::SetTimeScale(1.f);
  if (sceneName == "Merge")
    TutorialCatalogue::OnMergeSceneLoaded();
  else if (sceneName == "Decoration")
    TutorialCatalogue::OnRestaurantLoaded();
}

}  // namespace mk
