/*
 * Connects orders, levels and the restaurant to the rest of the game. Small adapters without state
 * of their own implement core's service interfaces and forward each call to the progression
 * singletons or panels, so core needs to know only the interfaces. RegisterProgression sets up the
 * tables and these services first, then the scene parts, daily orders and tutorials.
 */
#include "progression/ProgressionBoot.h"

#include "core/data/IntroductionIds.h"
#include "core/services/HubServices.h"
#include "core/services/ProgressionServices.h"
#include "core/startup/GameSceneParts.h"
#include "core/startup/SceneController.h"
#include "core/store/DataController.h"
#include "platform/Scene.h"
#include "progression/DecorationDataController.h"
#include "progression/NewTaskUIController.h"
#include "progression/PanelLevelController.h"
#include "progression/ProgressionTables.h"
#include "progression/RestaurantLevelUp.h"
#include "progression/TaskQueueManagerSimple.h"
#include "progression/daily/DailyBoot.h"
#include "progression/restaurant/LoadingSequence.h"
#include "progression/restaurant/RestaurantBoot.h"
#include "progression/restaurant/TaskPanelController.h"
#include "progression/tutorial/TutorialBoot.h"

namespace mk {

namespace {

// The decoration data's part of the data load.
class RestaurantDecoration final : public DecorationService {
 public:
  void LoadData() override {
    DecorationDataController::Instance()->LoadData();
    // The returned instance isn't used; the call makes sure the level-up object exists once the
    // decoration data has been loaded.
    RestaurantLevelUp::Instance();
  }
};

// The level's order queue as the data store drives it.
class LevelOrderQueue final : public OrderQueueService {
 public:
  void InitializeLevelQueue(int level, const std::vector<std::string>& allTasks) override {
    TaskQueueManagerSimple::Instance()->InitializeLevelQueue(level, allTasks);
  }
  bool ReconcileLevelQueue(int level, const std::vector<std::string>& allTasks) override {
    return TaskQueueManagerSimple::Instance()->ReconcileLevelQueue(level, allTasks);
  }
  std::vector<std::string> GetActiveTasks(int level) override {
    return TaskQueueManagerSimple::Instance()->GetActiveTasks(level);
  }
  // The optional goes back to the caller untouched, so an empty result stays empty.
  std::optional<std::string> OnTaskCompleted(int level, const std::string& taskID) override {
    return TaskQueueManagerSimple::Instance()->OnTaskCompleted(level, taskID);
  }
  void ClearLevelQueue(int level) override { TaskQueueManagerSimple::Instance()->ClearLevelQueue(level); }
  void ForgetAllQueues() override { TaskQueueManagerSimple::Instance()->ForgetAllQueues(); }
};

// The merge screen's order button shows the level's tasks.
class OrderCards final : public OrderCardsService {
 public:
  void CheckSaleItem() override {
    // The order row is searched for on each call, as it belongs to the merge scene; elsewhere
    // nothing is found and the check is skipped.
    if (auto* row = engine::SceneManager::FindObjectOfType<NewTaskUIController>()) row->CheckSaleItem();
  }
};

class LevelTaskList final : public TaskListService {
 public:
  void OpenTaskList() override { TaskPanelController::Spawn(); }
};

// The top bar's level button opens the level panel.
class LevelPanel final : public LevelPanelService {
 public:
  // Repeated calls don't stack panels, because Spawn hands back one that is already open.
  void OpenLevelPanel() override { PanelLevelController::Spawn(); }
};

// Starts at most one introduction per call and tells the caller whether one began. Outside the
// restaurant scene it returns false without trying any.
class RestaurantIntroductions final : public RestaurantIntroductionService {
 public:
  bool StartDueIntroduction() override {
    auto* switcher = SceneController::Existing();
    if (!switcher || switcher->currentScene != RestaurantLevelUp::kRestaurantScene) return false;
    auto* data = DataController::Instance();
    // The saved mark is tested first, so a finished introduction's show function isn't called
    // again.
    const auto due = [data](const char* id, bool (*show)()) { return !data->IsDoneTutorial(id) && show(); };
    // The order is the priority, as || stops at the first that starts. If the spin one is done and
    // the merge one returns false, the daily mission is tried next.
    return due("ShowEventSpin", restaurant::ShowEventSpinTut) ||
           due("ShowEventMerge", restaurant::ShowEventMergeTut) ||
           due("ShowDailyMission", restaurant::ShowDailyMissionTut) ||
           due(IntroductionIds::ShowEventPass2, restaurant::ShowEventPass2Tut) ||
           due(IntroductionIds::ShowEventPass, restaurant::ShowEventPassTut);
  }
};

}  // namespace

void RegisterProgression() {
  RegisterProgressionTables();
  RegisterProgressionServices();
  // Only stores the builder under the scene's name; the row itself is built when it is run.
  GameSceneParts::Add("Merge", GameSceneParts::kOverlay, [] { NewTaskUIController::Build(); });
  restaurant::RegisterRestaurant();
  RegisterDaily();
  RegisterTutorials();
}

// The services are registered by address, so they are function-local statics that live until the
// program ends. A second call would register the same objects again instead of making new ones.
void RegisterProgressionServices() {
  static LevelTaskList taskList;
  Service<TaskListService>::Register(&taskList);
  static RestaurantDecoration decoration;
  Service<DecorationService>::Register(&decoration);
  static OrderCards cards;
  Service<OrderCardsService>::Register(&cards);
  static LevelOrderQueue queue;
  Service<OrderQueueService>::Register(&queue);
  static RestaurantIntroductions introductions;
  Service<RestaurantIntroductionService>::Register(&introductions);
  static LevelPanel levelPanel;
  Service<LevelPanelService>::Register(&levelPanel);
  RegisterDailyServices();
  RegisterTutorialServices();
}

}  // namespace mk
