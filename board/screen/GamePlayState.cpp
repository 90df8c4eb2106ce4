/*
 * Runs the merge screen around the board. Start subscribes to the message bus, builds the toast
 * and buttons, takes over the hub's back button and does the first badge checks. After that, spawn
 * and merge messages recount the finished orders, while Update refreshes the shop badge on a
 * timer. For new players a coroutine moves a pointing hand between waits. Callbacks that can
 * outlive the screen hold a Ref and test it before use.
 */
#include "board/screen/GamePlayState.h"

#include "board/BoardController.h"
#include "core/audio/AudioController.h"
#include "core/messaging/MessageManager.h"
#include "core/registry/ResourceHelper.h"
#include "core/services/ProgressionServices.h"
#include "core/startup/SceneController.h"
#include "core/store/DataController.h"
#include "monetization/AdsController.h"
#include "monetization/AppsFlyerController.h"
#include "monetization/shop/ShopElements.h"
#include "monetization/shop/ShopPanelController.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/Palette.h"
#include "ui/popup/PopupView.h"

namespace mk {

namespace ui = engine::ui;

namespace {
engine::Ref<GamePlayState> g_state;
// Start and OnDestroy both walk this list, so a type added here is subscribed and removed alike.
constexpr WexelMessageType kMessages[] = {WexelMessageType::OnLoadingCompleted,
                                          WexelMessageType::OnItemSpawned, WexelMessageType::OnItemMerged};
}  // namespace

GamePlayState* GamePlayState::Current() { return g_state.Get(); }

void GamePlayState::Start() {
  g_state = engine::Ref<GamePlayState>(this);
  if (auto* registry = ResourceHelper::Existing()) registry->gamePlayState = gameObject();
  if (auto* bus = MessageManager::Instance()) {
    for (auto type : kMessages) bus->AddSubcriber(type, this);
    subscribed_ = true;
  }
  // The toast: a ribbon over the board, hidden until a message comes.
  auto* toast = ui::factory::MakeImage(gameObject(), "notification", engine::art::kInterfaceAtlas, "panel",
                                       {0.5f, 0.5f}, {0.f, 0.f}, {820.f, 110.f});
  toast->type = ui::Image::Type::Sliced;
  toast->raycastTarget = false;
  auto* text = ui::factory::MakeText(toast->gameObject(), "Text", "", 36.f, {0.5f, 0.5f}, {0.f, 0.f},
                                     {780.f, 90.f}, palette::kBoardInk);
  text->bold = true;
  text->alignment = ui::TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  toast->gameObject()->SetActive(false);
  notification = toast->gameObject();
  // The hub's back button is this screen's menu button.
  if (auto* back = engine::GameObject::Find("UIController/AniBotLeft/Content/BtnBack")) {
    if (auto* button = back->GetComponent<ui::Button>()) {
      // The button belongs to the hub, so its earlier listeners are cleared before this screen
      // adds its own. The listener holds a Ref because the button may outlive the screen.
      button->onClick.RemoveAllListeners();
      engine::Ref<GamePlayState> self(this);
      button->onClick.AddListener([self] {
        if (auto* s = self.Get()) s->OnClickMenuBtn();
      });
    }
  }
  // The badges must exist before the two checks below. Both skip a null badge, so in the other
  // order the first state would not be drawn.
  BuildButtons();
  CheckTaskNotification();
  CheckShopNotification();
  timeStamp = static_cast<float>(engine::Time::time());
  auto* data = DataController::Existing();
  // The hand starts only for a player who arrives at level 2 or lower, but HandLoop runs on
  // through level 3. Reaching level 3 on this screen keeps the hand, while arriving at level 3
  // does not start it.
  if (data && data->gameData && data->IsDoneTask("0_1_1") && data->Level() <= 2) StartCoroutine(HandLoop());
}

// HandLoop has no wait between reading the flag and showing the hand, so a hand hidden here is not
// shown again by the loop until the flag is cleared.
void GamePlayState::IgnoreLoopTutorial(bool ignore) {
  ignoreLoopTutorial = ignore;
  if (ignore && handTutorial) handTutorial->SetActive(false);
}

// The order and shop buttons sit beside the level badge, above the board.
void GamePlayState::BuildButtons() {
  engine::Ref<GamePlayState> self(this);
  // Makes a hidden red dot that takes no raycasts, so it does not cover its button for taps. The
  // check methods decide when it shows.
  auto badge = [](engine::GameObject* button, const char* name) {
    auto* dot = ui::factory::MakeImage(button, name, engine::art::kInterfaceAtlas, "dot_red", {1.f, 1.f},
                                       {14.f, 14.f}, {52.f, 52.f});
    dot->raycastTarget = false;
    dot->gameObject()->SetActive(false);
    return dot->gameObject();
  };
  auto* task = ui::factory::MakeButton(gameObject(), "BtnTask", popup::Tr("txt_orders", "Orders"),
                                       "btn_yellow", {1.f, 1.f}, {-230.f, -540.f}, {190.f, 84.f});
  task->onClick.AddListener([self] {
    if (auto* s = self.Get()) s->OnClickTaskBtn();
  });
  taskNotification = badge(task->gameObject(), "taskNotification");
  totalTaskText = ui::factory::MakeText(taskNotification, "totalTask", "0", 30.f, {0.5f, 0.5f}, {0.f, 0.f},
                                        {52.f, 52.f}, engine::Color::White());
  totalTaskText->bold = true;
  totalTaskText->alignment = ui::TextAnchor::MiddleCenter;
  totalTaskText->raycastTarget = false;
  auto* shop = ui::factory::MakeButton(gameObject(), "BtnShop", popup::Tr("txt_shop", "Shop"), "btn_green",
                                       {1.f, 1.f}, {-24.f, -540.f}, {190.f, 84.f});
  shop->onClick.AddListener([self] {
    if (auto* s = self.Get()) s->OnClickShopBtn();
  });
  dailyOfferNotification = badge(shop->gameObject(), "dailyOfferNotification");
}

void GamePlayState::Update() {
  // The stamp must be more than kShopBadgeSeconds old: with a stamp of 100, the refresh comes on
  // the first frame after 115.
  if (static_cast<float>(engine::Time::time()) - timeStamp <= kShopBadgeSeconds) return;
  timeStamp = static_cast<float>(engine::Time::time());
  CheckShopNotification();
}

void GamePlayState::CheckShopNotification() {
  if (!dailyOfferNotification) return;
  dailyOfferNotification->SetActive(DailyOfferElement::IsOfferActive(kFreeOffer) ||
                                    DailyOfferElement::IsOfferActive(kEnergyChestOffer));
}

void GamePlayState::OnClickTaskBtn() { Service<TaskListService>::Get().OpenTaskList(); }

void GamePlayState::OnClickShopBtn() { ShopPanelController::Spawn("", false); }

// Waits 4 s once, then alternates about 1.7 s hidden and 1.7 s shown. The hand object can be
// destroyed during a wait, so handRef is tested after each one before it is used.
engine::Routine GamePlayState::HandLoop() {
  auto* hand = ui::factory::MakeImage(gameObject(), "HandTutorial", engine::art::kInterfaceAtlas, "hand",
                                      {0.5f, 0.5f}, {0.f, 0.f}, {150.f, 150.f});
  hand->raycastTarget = false;
  handTutorial = hand->gameObject();
  handTutorial->SetActive(false);
  engine::Ref<engine::GameObject> handRef(handTutorial);
  co_await engine::WaitForSeconds{4.f};
  while (handRef) {
    auto* data = DataController::Existing();
    // Leaving the loop ends the coroutine, and nothing here restarts it until another Start.
    if (!data || !data->gameData || data->Level() > 3) break;
    co_await engine::WaitForSeconds{1.7f};
    // Each continue in this loop comes after the 1.7 s wait above, so a pass with nothing to show
    // still suspends and cannot spin.
    if (!handRef || ignoreLoopTutorial) continue;
    auto* registry = ResourceHelper::Existing();
    auto* boardObject = registry ? registry->BoardController.Get() : nullptr;
    auto* board = boardObject ? boardObject->GetComponent<BoardController>() : nullptr;
    if (!board) continue;
    // The first fridge in board order that still has drops; empty ones are passed over.
    const IngameItemData* first = nullptr;
    // Records need not be in board order, so the lowest array index is searched for: among indices
    // 12, 5 and 9 the fridge at 5 is kept. The pointer is used before the next wait, while the
    // record list cannot change under it.
    for (const auto& record : board->model().Records()) {
      if (record.ID != "1_2_4" || record.CurrentItemCandrop <= 0) continue;
      if (!first || record.Point.ToArrayIndex() < first->Point.ToArrayIndex()) first = &record;
    }
    engine::GameObject* pointed = first ? board->CellObject(first->Point) : nullptr;
    if (!pointed) {
      handRef->SetActive(false);
      continue;
    }
    handRef->transform().SetPosition(pointed->transform().position() + engine::Vec2{30.f, -40.f});
    handRef->SetActive(true);
    co_await engine::WaitForSeconds{1.7f};
    if (handRef) handRef->SetActive(false);
  }
}

void GamePlayState::OnDestroy() {
  // subscribed_ is set only if the bus existed in Start, so a screen that never subscribed removes
  // nothing.
  if (auto* bus = MessageManager::Instance(); bus && subscribed_) {
    for (auto type : kMessages) bus->RemoveSubcriber(type, this);
  }
}

void GamePlayState::Handle(const Message& message) {
  switch (message.type) {
    case WexelMessageType::OnItemSpawned:
    case WexelMessageType::OnItemMerged:
      // A spawned or merged item can complete an order, so the count is taken again.
      CheckTaskNotification();
      break;
    case WexelMessageType::OnLoadingCompleted:
      if (auto* ads = AdsController::Existing()) {
        ads->activeBanner = false;
        ads->HideBannerAds();
      }
      break;
    default:
      break;
  }
}

void GamePlayState::CheckTaskNotification() {
  auto* data = DataController::Existing();
  // Without game data the badge keeps its last state instead of dropping to zero.
  if (!data || !data->gameData) return;
  auto& prefs = engine::PreferenceStore::Current();
  int count = 0;
  for (const auto& task : data->ListGameCurrentTasks) {
    if (!data->IsCompleteTask(task.TaskID)) continue;
    ++count;
    const std::string key = task.TaskID + kCheckTaskSuffix;
    // The key joins order id and suffix, such as "0_1_2CheckTask". The HasKey test keeps later
    // recounts from writing an order that is already marked.
    if (!prefs.HasKey(key)) prefs.SetString(key, "");
  }
  totalTask = count;
  if (taskNotification) taskNotification->SetActive(count > 0);
  if (totalTaskText) totalTaskText->text = std::to_string(count);
}

void GamePlayState::ShowNotification(const std::string& text) {
  // A message that comes while the toast is up is dropped, not queued. This also keeps the pending
  // hide below from cutting a newer text short.
  if (!notification || notification->activeSelf()) return;
  if (auto* audio = AudioController::Instance()) audio->PlaySoundGamePlay("sfx_cant_spawn");
  // The toast is hidden until now: its label is looked up among inactive objects too.
  if (auto* label = notification->GetComponentInChildren<ui::Text>(true)) label->text = text;
  notification->SetActive(true);
  engine::Ref<engine::GameObject> toast(notification);
  // The delayed call may fire after the screen is gone, hence the Ref instead of the raw pointer.
  engine::Tween::DelayedCall(kToastSeconds, [toast] {
    if (auto* t = toast.Get()) t->SetActive(false);
  });
}

void GamePlayState::OnClickMenuBtn() {
  auto* ads = AdsController::Existing();
  // Counts the press whether or not an interstitial follows.
  if (ads) ads->currentToMapCount += 1;
  if (ads && ads->IsInterstitialReady()) {
    AppsFlyerController::LogInterShow();
    // With an ad ready, leaving waits for the ad's callback, so the return below must skip the
    // direct GoBack or the scene would be asked for twice. The callback captures nothing and
    // GoBack is static, so neither needs this object to be alive.
    ads->ShowInterstitial(
        [] {
          AppsFlyerController::LogInterDisplayed();
          GoBack();
        },
        kMenuPlacement);
    return;
  }
  GoBack();
}

void GamePlayState::GoBack() {
  // The message goes out before the scene change is requested, so subscribers on this screen hear
  // it first.
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::OnBackToMergeScene));
  if (auto* switcher = SceneController::Existing()) switcher->LoadScene("Decoration", true, true);
  if (auto* ads = AdsController::Existing()) ads->ShowStarter = true;
}

}  // namespace mk
