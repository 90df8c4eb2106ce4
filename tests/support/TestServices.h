/*
 * Fills the service registry of a test binary in one call. The game's own registration functions
 * run first, then seven small adapter objects are registered for the services that a test
 * replaces. An adapter keeps no state: when the game calls it, it looks up the matching function
 * in one static Fakes object and forwards the arguments. A test can therefore set or swap a
 * function at any time after Install() and the next call sees it. Functions set before Install()
 * are lost, because it clears them.
 */
#pragma once

#include <functional>
#include <string>

#include "board/BoardBoot.h"
#include "board/BoardTables.h"
#include "core/data/IngameItemData.h"
#include "core/messaging/MessageManager.h"
#include "core/notifications/PushNotificationController.h"
#include "core/services/AdsService.h"
#include "core/services/BoardServices.h"
#include "core/services/HubServices.h"
#include "core/services/LiveEventService.h"
#include "core/services/PlayerDataService.h"
#include "core/services/ProgressionServices.h"
#include "core/startup/UMPManager.h"
#include "core/store/DataController.h"
#include "core/tables/CoreTables.h"
#include "events/EventServiceRegistration.h"
#include "events/EventTables.h"
#include "monetization/MonetizationBoot.h"
#include "monetization/store/StoreTables.h"
#include "platform/Log.h"
#include "progression/ProgressionBoot.h"
#include "progression/ProgressionTables.h"
#include "ui/UiBoot.h"

namespace mk {

// The services of the test binary. The ads, the live events and the order
// queue are the game's own; the services that stand for a whole screen or
// feature (the player data source, the consent step, the hub, the board
// screen, the daily orders and missions, the decoration) are fakes whose
// functions a test sets. An unset function does what a game without that
// feature would do: nothing, false, 0, empty; the consent step asks the
// scene's UMPManager, and an order's item leaves the save's list as it does
// while no board shows.
class TestServices {
 public:
  // One set serves the whole process, and a function stays set until it is replaced or Install()
  // runs again. A lambda that captures a test's locals by reference must not be called after that
  // test has ended.
  struct Fakes {
    // PlayerDataService
    std::function<void(bool loadSceneDeco)> loadData;
    // Unset, the player's level reads 0, whatever level a save holds.
    std::function<int()> playerLevel;
    std::function<std::string()> lastCurrentTaskId;
    std::function<std::string()> deviceUniqueId;
    std::function<std::string()> currentLanguageName;
    // ConsentStepService
    std::function<void()> showConsent;
    // DiscoveryRewardService
    std::function<void(const std::string& itemId, int level)> showDiscoveryReward;
    std::function<void(const std::string& itemId, int level)> showMiniDiscoveryReward;
    // BoardScreenService
    std::function<bool()> hasMainBoardScreen;
    // Runs when the game calls InitInQueueItem() on the board screen.
    std::function<void()> rebuildQueueView;
    // Runs when the game calls CheckResetWhenDestroyItemFinishTask(), with that call's id.
    std::function<void(const std::string& instanceId)> forgetSelectedItem;
    // Replaces the default of DestroyItem() entirely: once set, neither the removal from the save
    // nor the board change message happens unless the function does it itself.
    std::function<void(const IngameItemData& item)> destroyBoardItem;
    // DailyOrdersService
    std::function<void()> dailyTasksPrepareGameData;
    std::function<void()> dailyTasksSetUpListItemTaskRequiredType;
    std::function<void()> dailyTasksResetNewDayData;
    std::function<void()> dailyTasksCheckDailyTaskTimeOut;
    std::function<void()> dailyTasksResetDailyTask;
    std::function<void(int level)> dailyTasksCheckNewDailyUnlock;
    std::function<bool(const std::string& itemId)> dailyTaskConditionContainItem;
    std::function<bool(int itemTypeId)> isMainTaskRequiredItemTypeIDForBubble;
    // DailyMissionsService
    std::function<void()> dailyMissionsReSetDailyMissions;
    std::function<void(int id, int value)> dailyMissionsAddValue;
    // DecorationService
    std::function<void()> decorationLoadData;
  };

  // The fakes' functions, for a test to set.
  static Fakes& Get() {
    // Built on the first call and kept until the process exits, so the adapters and the tests
    // share the same object.
    static Fakes fakes;
    return fakes;
  }

  // Registers the set above with every fake function cleared.
  static void Install() {
    // Assigning a fresh value empties every function, so what an earlier test set cannot answer in
    // the next one.
    Get() = {};
    RegisterCoreTables();
    RegisterBoardTables();
    RegisterProgressionTables();
    RegisterStoreTables();
    RegisterEventTables();
    RegisterUiServices();
    RegisterBoardServices();
    RegisterProgressionServices();
    RegisterMonetizationServices();
    RegisterEventServices();
    PushNotificationController::RegisterSources();
    // Static because Register() is handed plain addresses, which must stay valid after Install()
    // returns. A second Install() passes the same objects again.
    static Adapter adapter;
    Service<PlayerDataService>::Register(&adapter.player);
    Service<ConsentStepService>::Register(&adapter.consent);
    Service<DiscoveryRewardService>::Register(&adapter.discovery);
    Service<BoardScreenService>::Register(&adapter.board);
    Service<DailyOrdersService>::Register(&adapter.orders);
    Service<DailyMissionsService>::Register(&adapter.missions);
    Service<DecorationService>::Register(&adapter.decoration);
  }

 private:
  // The result type R comes from f's own signature, inside decltype, where nothing is run, so the
  // arguments are really forwarded only once. R() is the value-initialized result: an unset
  // playerLevel gives int() = 0, an unset currentLanguageName an empty string, and for a void
  // function the return is simply empty.
  template <class F, class... Args>
  static auto Call(const F& f, Args&&... args) {
    using R = decltype(f(std::forward<Args>(args)...));
    // Calling an empty std::function throws std::bad_function_call, so this test must come before
    // the call.
    if (!f) return R();
    return f(std::forward<Args>(args)...);
  }

  struct Player final : PlayerDataService {
    // Does not go through Call(), because an unset function leaves a warning in the log here
    // instead of passing silently.
    void LoadData(bool flag) override {
      if (Get().loadData)
        Get().loadData(flag);
      else
        engine::Log::Warning("remote config: no data store to load");
    }
    int Level() override { return Call(Get().playerLevel); }
    std::string LastCurrentTaskId() override { return Call(Get().lastCurrentTaskId); }
    std::string DeviceUniqueId() override { return Call(Get().deviceUniqueId); }
    std::string CurrentLanguageName() override { return Call(Get().currentLanguageName); }
  };
  struct Consent final : ConsentStepService {
    // The test's function wins over the scene's manager; with neither present the call does
    // nothing.
    void ShowUMP() override {
      if (Get().showConsent)
        Get().showConsent();
      else if (auto* consent = UMPManager::Instance())
        consent->ShowUMP();
    }
  };
  struct Discovery final : DiscoveryRewardService {
    void ShowDiscoveryReward(const std::string& id, int level) override {
      Call(Get().showDiscoveryReward, id, level);
    }
    void ShowMiniDiscoveryReward(const std::string& id, int level) override {
      Call(Get().showMiniDiscoveryReward, id, level);
    }
  };
  struct Board final : BoardScreenService {
    bool HasMainBoardScreen() override { return Call(Get().hasMainBoardScreen); }
    void InitInQueueItem() override { Call(Get().rebuildQueueView); }
    void CheckResetWhenDestroyItemFinishTask(const std::string& id) override {
      Call(Get().forgetSelectedItem, id);
    }
    // This and HideInventory() have no function in Fakes, so a test cannot observe them here.
    void ShowInfo(const IngameItemData*) override {}
    void HideInventory() override {}
    void DestroyItem(const IngameItemData& item) override {
      if (Get().destroyBoardItem) return Get().destroyBoardItem(item);
      // Without an existing data controller the removal is skipped, but the message below still
      // goes out.
      if (auto* data = DataController::Existing()) data->RemoveIngameItemData(item, false);
      // Sent after the removal, so a listener that reads the item list in response no longer finds
      // the item there.
      if (auto* bus = MessageManager::Instance())
        bus->SendMessage(Message(WexelMessageType::OnItemOnBoardChange));
    }
  };
  struct Orders final : DailyOrdersService {
    void PrepareGameData() override { Call(Get().dailyTasksPrepareGameData); }
    void SetUpListItemTaskRequiredType() override { Call(Get().dailyTasksSetUpListItemTaskRequiredType); }
    void ResetNewDayData() override { Call(Get().dailyTasksResetNewDayData); }
    void CheckDailyTaskTimeOut() override { Call(Get().dailyTasksCheckDailyTaskTimeOut); }
    void ResetDailyTask() override { Call(Get().dailyTasksResetDailyTask); }
    void CheckNewDailyUnlock(int level) override { Call(Get().dailyTasksCheckNewDailyUnlock, level); }
    // Unset, this and the bubble query below answer false: no item counts as required by an order.
    bool DailyTaskConditionContainItem(const std::string& id) override {
      return Call(Get().dailyTaskConditionContainItem, id);
    }
    bool IsMainTaskRequiredItemTypeIDForBubble(int type) override {
      return Call(Get().isMainTaskRequiredItemTypeIDForBubble, type);
    }
  };
  struct Missions final : DailyMissionsService {
    void ReSetDailyMissions() override { Call(Get().dailyMissionsReSetDailyMissions); }
    // Unset, the added value is dropped and no mission progress is recorded here.
    void OnAddDailyMissionsDataValue(int id, int value) override {
      Call(Get().dailyMissionsAddValue, id, value);
    }
  };
  struct Decoration final : DecorationService {
    void LoadData() override { Call(Get().decorationLoadData); }
  };
  // Holds one of each adapter, so the single static in Install() keeps them all alive together.
  struct Adapter {
    Player player;
    Consent consent;
    Discovery discovery;
    Board board;
    Orders orders;
    Missions missions;
    Decoration decoration;
  };
};

}  // namespace mk
