#include "board/BoardBoot.h"

#include "board/BoardController.h"
#include "board/BoardIconsAhead.h"
#include "board/BoardTables.h"
#include "board/screen/DiscoveryRewardsPanel.h"
#include "board/screen/GamePlayState.h"
#include "board/screen/InfoDetailController.h"
#include "board/screen/InventoryPanelController.h"
#include "board/screen/ItemInQueueController.h"
#include "core/messaging/MessageManager.h"
#include "core/registry/ResourceHelper.h"
#include "core/services/BoardServices.h"
#include "core/services/HubServices.h"
#include "core/startup/GameSceneParts.h"
#include "core/store/DataController.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/UiFactory.h"
#include "ui/hub/UIController.h"

namespace mk {

namespace {

// Once every part of the scene is awake: the queue button goes into the hub's
// queue holder and the hub opens this screen's discovery popups.
class MergeScreenStart final : public engine::Component {
 protected:
  void Start() override { ItemInQueueController::InitInQueueItem(); }
};

// The data store's first discoveries open their popup on the merge screen only.
class MergeScreenDiscovery final : public DiscoveryRewardService {
 public:
  void ShowDiscoveryReward(const std::string& id, int level) override { Show(id, level, false); }
  void ShowMiniDiscoveryReward(const std::string& id, int level) override { Show(id, level, true); }

 private:
  static void Show(const std::string& id, int level, bool mini) {
    auto* hub = UIController::Current();
    if (hub && hub->isMergeScreen) DiscoveryRewardsPanel::Spawn(id, level, mini);
  }
};

}  // namespace

void BuildBoardScreen() {
  namespace ui = engine::ui::factory;
  auto* canvas = ui::MakeCanvas("BoardScreen", 0)->gameObject();
  auto* background = ui::MakeFill(canvas, "Background", engine::Color::FromRgb(0xF3D9A4));
  background->raycastTarget = false;
  if (!ResourceHelper::Existing())
    engine::GameObject::Create("ResourceHelper", canvas)->AddComponent<ResourceHelper>();
  auto* board = BoardController::Build(canvas);
  InfoDetailController::Build(canvas, *board);
  InventoryHolder::Build(canvas, *board);
  canvas->AddComponent<MergeScreenStart>();
  // The screen's own buttons draw over the hub but under a tutorial's mask (210), so a
  // masked step leaves only what it lifts above the mask (219) tappable.
  constexpr int kScreenButtonsOrder = 160;
  auto* state = ui::MakeCanvas("GamePlayState", kScreenButtonsOrder)->gameObject();
  state->AddComponent<GamePlayState>();
}

namespace {

// The main board of the scene, when the merge screen is showing.
BoardController* MainBoard() {
  auto* registry = ResourceHelper::Existing();
  auto* object = registry ? registry->BoardController.Get() : nullptr;
  return object ? object->GetComponent<BoardController>() : nullptr;
}

// What the data store asks of the board screen; finished orders take their
// items off the board the player sees.
class BoardScreen final : public BoardScreenService {
 public:
  bool HasMainBoardScreen() override { return MainBoard() != nullptr; }
  void InitInQueueItem() override { ItemInQueueController::InitInQueueItem(); }
  void CheckResetWhenDestroyItemFinishTask(const std::string& instanceId) override {
    if (auto* bar = InfoDetailController::Current())
      bar->bar().CheckResetWhenDestroyItemFinishTask(instanceId);
  }
  void DestroyItem(const IngameItemData& item) override {
    if (auto* board = MainBoard(); board && board->model().DestroyItem(item.InstanceID)) return;
    // No board showing: the record leaves the save's list directly.
    if (auto* data = DataController::Existing()) data->RemoveIngameItemData(item, false);
    if (auto* bus = MessageManager::Instance())
      bus->SendMessage(Message(WexelMessageType::OnItemOnBoardChange));
  }
  void ShowInfo(const IngameItemData* record) override {
    if (auto* bar = InfoDetailController::Current()) bar->bar().SetUpData(record);
  }
  void HideInventory() override {
    auto* panel = engine::SceneManager::FindObjectOfType<InventoryPanelController>();
    if (panel && !panel->IsClosing()) panel->Close();
  }
};

}  // namespace

void RegisterBoard() {
  RegisterBoardTables();
  GameSceneParts::Add("Merge", GameSceneParts::kScreen, BuildBoardScreen);
  GameSceneParts::Add("Splash", GameSceneParts::kBackground, BuildBoardIconsAhead);
  RegisterBoardServices();
}

void RegisterBoardServices() {
  static BoardScreen screen;
  Service<BoardScreenService>::Register(&screen);
  static MergeScreenDiscovery discovery;
  Service<DiscoveryRewardService>::Register(&discovery);
}

}  // namespace mk
