/*
 * Checks when and with what content the push notification controller plans its notices, against a
 * real notification manager writing to temporary folders. The fixture replaces the clock, the
 * presenter and the game state, so a test sets the time and a few fields, triggers a plan and
 * looks the result up by notification id. Plans are triggered either by calling a planning method
 * directly or by handing the controller a loading message. Later tests swap in the real scene and
 * data sources, and destroy the manager to see what a second one reads back from disk.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "core/devtools/OfflineRemoteConfig.h"
#include "core/messaging/MessageManager.h"
#include "core/notifications/LocalNotificationManager.h"
#include "core/notifications/PushNotificationController.h"
#include "core/services/NotificationSourceService.h"
#include "core/startup/SceneController.h"
#include "core/store/DataController.h"
#include "platform/Application.h"
#include "platform/AtomicFile.h"
#include "platform/ContentFolder.h"
#include "platform/DataFolder.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "platform/Time.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace mk {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
using LocalTime = engine::LocalClock::LocalTime;

// Gives a time in December 2026, the month in which nearly all these tests play. Times past its
// end are reached by adding days to the result.
LocalTime At(int day, int hour, int minute) {
  return LocalTime{local_days{2026y / December / day}.time_since_epoch()} + hours{hour} + minutes{minute};
}

// Keeps each shown notice as "title|body" in the order of showing, so a test can tell a notice
// that was shown from one that merely counts as delivered.
class RecordingPresenter final : public INotificationPresenter {
 public:
  std::vector<std::string> shown;
  void Show(const std::string& title, const std::string& body, const std::string&) override {
    shown.push_back(title + "|" + body);
  }
};

// The members below are built from top to bottom, and the order matters: the preference store
// opens a file in the data folder, and the bus object is created after the application it lives
// in. The service registration comes last because it points at the fake sources.
class PushNotificationTest : public ::testing::Test {
 protected:
  // Puts the fixture's own objects behind the engine's global access points before a test creates
  // a component that reads them.
  void SetUp() override {
    engine::Time::Reset();
    engine::DataFolder::SetPath(data_.Path());
    engine::ContentFolder::SetPath(content_.Path());  // no translations: keys read as themselves
    engine::PreferenceStore::SetCurrent(&prefs_);
    engine::LocalClock::SetCurrent(&clock_);
    engine::Localization::SetCurrent(&localization_);
    LocalNotificationManager::SetDefaultPresenter(presenter_);
    sources_.emplace(&fake_);
  }
  void TearDown() override {
    // The managers write their schedule as they go, on destruction too: let them do so into this test's
    // folder.
    for (auto* manager : engine::SceneManager::FindObjectsOfType<LocalNotificationManager>())
      app_.DestroyImmediate(manager->gameObject());
    // From here on the globals are cleared, so that none still points at a fixture member once the
    // fixture is gone. The managers had to go first because they still write to the data folder.
    sources_.reset();
    LocalNotificationManager::SetDefaultPresenter(nullptr);
    engine::Localization::SetCurrent(nullptr);
    engine::LocalClock::SetCurrent(nullptr);
    engine::PreferenceStore::SetCurrent(nullptr);
    engine::ContentFolder::SetPath({});
    engine::DataFolder::SetPath({});
  }

  // Puts manager and controller on one game object and runs a single frame of zero length. That
  // starts both components but lets no game time pass, so the delayed launch plan has not run yet
  // and the schedule is still empty when the test takes over.
  PushNotificationController* StartController() {
    auto* go = engine::GameObject::Create("Notifications");
    manager_ = go->AddComponent<LocalNotificationManager>();
    auto* controller = go->AddComponent<PushNotificationController>();
    app_.RunFrame(0.f);
    return controller;
  }

  // Turns a missing notice into nullopt, so a comparison can expect "not scheduled" in the same
  // way as a time.
  std::optional<LocalTime> ScheduledAt(int id) const {
    const GameNotification* n = manager_->FindScheduled(id);
    return n ? std::optional<LocalTime>(n->deliveryTime) : std::nullopt;
  }

  TempFolder data_;
  TempFolder content_;
  engine::PreferenceStore prefs_{data_ / "prefs.sqlite3"};
  engine::TestLocalClock clock_{At(27, 6, 0)};
  engine::Localization localization_{content_ / "localization"};
  std::shared_ptr<RecordingPresenter> presenter_ = std::make_shared<RecordingPresenter>();
  engine::Application app_;
  MessageManager* bus_ = engine::GameObject::Create("Bus")->AddComponent<MessageManager>();
  LocalNotificationManager* manager_ = nullptr;
  std::string scene_ = "Decoration";
  // Full energy by default, so the energy notice stays out of tests that are about something else.
  int energy_ = 100;
  std::vector<IngameItemData> board_;
  std::map<std::string, ItemDataBase> rows_;

  // The game state the plans read: the fields above.
  struct FakeSources final : NotificationSourceService {
    // Holds a reference to the test and not copies of its fields, so a change to scene, energy or
    // board takes effect at the next plan.
    explicit FakeSources(PushNotificationTest& test) : test(test) {}
    std::string CurrentSceneName() override { return test.scene_; }
    int Energy() override { return test.energy_; }
    const std::vector<IngameItemData>* BoardItems() override { return &test.board_; }
    // An unknown id gives null, which is how a board item without a table row is set up.
    const ItemDataBase* ItemRow(const std::string& id) override {
      auto it = test.rows_.find(id);
      return it == test.rows_.end() ? nullptr : &it->second;
    }
    PushNotificationTest& test;
  } fake_{*this};
  std::optional<ScopedService<NotificationSourceService>> sources_;
};

TEST_F(PushNotificationTest, StartRegistersTheThreeChannels) {
  StartController();
  ASSERT_EQ(manager_->Channels().size(), 3u);
  const auto& game = manager_->Channels()[0];
  EXPECT_EQ(game.id, "game_channel0");
  EXPECT_EQ(game.name, "Default Game Channel");
  EXPECT_EQ(game.description, "Generic notifications");
  EXPECT_EQ(game.vibrationPattern, (std::vector<int>{0, 100}));
  EXPECT_TRUE(game.showsBadge);
  EXPECT_FALSE(game.usesLight);
  EXPECT_EQ(manager_->Channels()[1].id, "news_channel2");
  EXPECT_EQ(manager_->Channels()[1].name, "News Channel");
  EXPECT_EQ(manager_->Channels()[1].description, "News feed notifications");
  EXPECT_EQ(manager_->Channels()[2].id, "reminder_channel1");
  EXPECT_EQ(manager_->Channels()[2].name, "Reminder Channel");
  EXPECT_EQ(manager_->Channels()[2].description, "Reminder notifications");
}

// The frames stop at 6.9 seconds and then at 7.1, one on each side of the wait. The controller
// subscribes to the loading message only after the wait too, so a loading that completes earlier
// does not reach it through the bus.
TEST_F(PushNotificationTest, LaunchPlanWaitsSevenSecondsOfGameTime) {
  StartController();
  app_.RunFor(6.9, 0.1f);
  EXPECT_TRUE(manager_->Scheduled().empty());
  EXPECT_TRUE(bus_->Subscribers(WexelMessageType::OnLoadingCompleted).empty());
  app_.RunFor(0.2, 0.1f);
  EXPECT_TRUE(ScheduledAt(3).has_value());
  EXPECT_EQ(bus_->Subscribers(WexelMessageType::OnLoadingCompleted).size(), 1u);
}

// A reminder is planned for today only if it lies at least 180 minutes ahead. If it is still to
// come but nearer than that, it is left out entirely; once its time has come, it goes to tomorrow.
// For 08:30 this means 05:30 plans it today (180 minutes), 05:31 plans nothing (179), and 08:30
// sharp already plans the next day.
TEST_F(PushNotificationTest, DailyRemindersFollowTheTimeOfDayAndThe180MinuteRule) {
  auto* controller = StartController();
  const std::optional<LocalTime> none;
  struct Case {
    LocalTime now;
    std::optional<LocalTime> morning, noon, evening;
  } cases[] = {
      {At(27, 6, 0), none, At(27, 11, 55), At(27, 20, 30)},
      {At(27, 5, 30), At(27, 8, 30), At(27, 11, 55), At(27, 20, 30)},  // exactly 180 minutes
      {At(27, 5, 31), none, At(27, 11, 55), At(27, 20, 30)},
      {At(27, 8, 29), none, At(27, 11, 55), At(27, 20, 30)},
      {At(27, 8, 30), At(28, 8, 30), At(27, 11, 55), At(27, 20, 30)},
      {At(27, 8, 55), At(28, 8, 30), At(27, 11, 55), At(27, 20, 30)},
      {At(27, 9, 0), At(28, 8, 30), none, At(27, 20, 30)},
      {At(27, 17, 30), At(28, 8, 30), At(28, 11, 55), At(27, 20, 30)},
      {At(27, 17, 31), At(28, 8, 30), At(28, 11, 55), none},
      {At(27, 21, 0), At(28, 8, 30), At(28, 11, 55), At(28, 20, 30)},
      {At(31, 23, 59), At(31, 8, 30) + days{1}, At(31, 11, 55) + days{1},
       At(31, 20, 30) + days{1}},  // new year
  };
  for (const Case& c : cases) {
    // Cleared before each case, since a case that expects no reminder would otherwise find the one
    // left by the case before.
    for (int id : {8, 12, 20}) manager_->CancelNotification(id);
    clock_.SetLocal(c.now);
    // Called directly, which skips the seven-second wait and lets one controller plan again for
    // each time of day.
    controller->PlanLaunchNotifications();
    const auto label = fmt::format("at {}", c.now.time_since_epoch().count());
    EXPECT_EQ(ScheduledAt(8), c.morning) << label;
    EXPECT_EQ(ScheduledAt(12), c.noon) << label;
    EXPECT_EQ(ScheduledAt(20), c.evening) << label;
  }
}

TEST_F(PushNotificationTest, LaunchNotificationsCarryTheirTextsChannelBadgeAndIcons) {
  // At 01:15 the 08:30, 11:55 and 20:30 reminders are each more than three hours away, so the
  // three lookups below find today's notices.
  clock_.SetLocal(At(27, 1, 15));
  StartController()->PlanLaunchNotifications();
  const GameNotification* morning = manager_->FindScheduled(8);
  ASSERT_NE(morning, nullptr);
  // The launch plan uses the piggy bank text for id 8. The restaurant plan further down uses the
  // same id with the morning text, so the title tells which of the two wrote the notice.
  EXPECT_EQ(morning->title, "PushNotificationType_Noti_Piggy_Bank_title");
  EXPECT_EQ(morning->body, "PushNotificationType_Noti_Piggy_Bank_des");
  EXPECT_EQ(morning->group, "game_channel0");
  EXPECT_EQ(morning->badgeNumber, 8);
  EXPECT_EQ(morning->smallIcon, "icon_small");
  EXPECT_EQ(morning->largeIcon, "icon_big");
  EXPECT_FALSE(morning->reschedule);
  EXPECT_EQ(manager_->FindScheduled(12)->title, "PushNotificationType_Noti_Noon_title");
  EXPECT_EQ(manager_->FindScheduled(20)->body, "PushNotificationType_Noti_Night_des");

  // The id is also the number of days ahead, always at 20:00: from the 27th, id 3 falls on the
  // 30th. The badge number repeats the id.
  struct Reminder {
    int id;
    LocalTime when;
    const char* title;
  } reminders[] = {{3, At(30, 20, 0), "PushNotificationType_noti_D3_title"},
                   {7, At(27, 20, 0) + days{7}, "PushNotificationType_noti_D7_title"},
                   {15, At(27, 20, 0) + days{15}, "PushNotificationType_noti_D15_title"}};
  for (const Reminder& r : reminders) {
    const GameNotification* n = manager_->FindScheduled(r.id);
    ASSERT_NE(n, nullptr) << r.id;
    EXPECT_EQ(n->deliveryTime, r.when) << r.id;
    EXPECT_EQ(n->title, r.title);
    EXPECT_EQ(n->badgeNumber, r.id);
    EXPECT_EQ(n->group, "game_channel0");
  }
}

// Planning again under the same id replaces the earlier notice. The first plan on the 27th put id
// 3 on the 30th; the second on the 29th moves it to 1 January at 20:00, and counting the threes
// shows that no second copy was left behind.
TEST_F(PushNotificationTest, ARestartPushesTheDayRemindersFurtherOut) {
  auto* controller = StartController();
  controller->PlanLaunchNotifications();
  clock_.SetLocal(At(29, 10, 0));
  controller->PlanLaunchNotifications();
  EXPECT_EQ(ScheduledAt(3), At(29, 20, 0) + days{3});
  int threes = 0;
  for (const auto& n : manager_->Scheduled()) threes += n.id == 3;
  EXPECT_EQ(threes, 1);
}

// Energy refills one point in two minutes up to 100, so 90 points are full after 20 minutes and 0
// points after 200. The notice is planned only if that moment falls from 08:00 up to and including
// 22:59; outside these hours it is dropped, not moved to the next morning.
TEST_F(PushNotificationTest, EnergyFullNoticeOnlyWithinItsHours) {
  auto* controller = StartController();
  struct Case {
    int energy;
    LocalTime now;
    std::optional<LocalTime> expected;
  } cases[] = {
      {90, At(27, 22, 50), std::nullopt},    // full at 23:10
      {90, At(27, 7, 30), std::nullopt},     // full at 07:50
      {90, At(27, 7, 40), At(27, 8, 0)},     // full at 08:00
      {99, At(27, 22, 57), At(27, 22, 59)},  // 22:59 is still in
      {98, At(27, 22, 57), std::nullopt},    // 23:01
      {0, At(27, 12, 0), At(27, 15, 20)},    // 200 minutes
      {50, At(27, 21, 0), At(27, 22, 40)},
  };
  for (const Case& c : cases) {
    // A notice from an earlier plan that the new one must replace or remove.
    controller->SendNotification("old", "old", At(27, 12, 0), 1, false, 1, "reminder_channel1");
    clock_.SetLocal(c.now);
    energy_ = c.energy;
    // Handed over directly because the bus subscription does not exist until the launch wait is
    // over. The scene is still the default "Decoration", which the restaurant plan requires.
    controller->Handle(Message(WexelMessageType::OnLoadingCompleted));
    EXPECT_EQ(ScheduledAt(1), c.expected) << c.energy << " at " << c.now.time_since_epoch().count();
    if (c.expected) {
      EXPECT_EQ(manager_->FindScheduled(1)->group, "reminder_channel1");
      EXPECT_EQ(manager_->FindScheduled(1)->title, "txt_Noti_EnergyFull_title");
      EXPECT_EQ(manager_->FindScheduled(1)->body, "Let's bake! \U0001F950\U0001F950\U0001F950");
    }
  }
}

// With nothing to refill, the plan neither replaces nor cancels an energy notice that is already
// there. This differs from the case where full energy falls outside the allowed hours, which does
// remove the old notice.
TEST_F(PushNotificationTest, FullOrOverfullEnergyLeavesTheEnergyNoticeAlone) {
  auto* controller = StartController();
  for (int energy : {100, 150}) {
    controller->SendNotification("old", "old", At(27, 12, 0), 1, false, 1, "reminder_channel1");
    // A copy, taken after the old notice is sent, so that only cancellations made by the plan
    // itself could change the count.
    const auto cancelledBefore = manager_->CancelledIds();
    energy_ = energy;
    controller->Handle(Message(WexelMessageType::OnLoadingCompleted));
    EXPECT_EQ(ScheduledAt(1), At(27, 12, 0)) << energy;
    EXPECT_EQ(std::count(manager_->CancelledIds().begin(), manager_->CancelledIds().end(), 1),
              std::count(cancelledBefore.begin(), cancelledBefore.end(), 1));
  }
}

TEST_F(PushNotificationTest, RestaurantPlansOnlyInTheDecorationScene) {
  auto* controller = StartController();
  // With 10 points energy would be full 180 minutes after 06:00, at 09:00, which is within the
  // allowed hours. Only the scene can therefore be the reason that nothing is planned. The empty
  // cancel list shows that the producer notice is not touched either.
  energy_ = 10;
  scene_ = "Merge";
  controller->Handle(Message(WexelMessageType::OnLoadingCompleted));
  controller->Handle(Message(WexelMessageType::OnItemMerged));
  EXPECT_TRUE(manager_->Scheduled().empty());
  EXPECT_TRUE(manager_->CancelledIds().empty());
}

// "Get_Free" holds the day of the year on which the free gift was last taken, and the morning
// notice is planned only if that is today. The same 180 minutes apply, but a morning already past
// is not moved to tomorrow: 09:00 plans nothing. Yesterday's number and a missing key both count
// as not taken.
TEST_F(PushNotificationTest, RestaurantMorningNeedsTodaysFreeGiftTakenAndTimeToSpare) {
  auto* controller = StartController();
  // 31 December is day 365 of 2026, so the 27th is day 361.
  const int today = PushNotificationController::DayOfYear(At(27, 0, 0));
  EXPECT_EQ(today, 361);
  struct Case {
    LocalTime now;
    int getFree;
    bool scheduled;
  } cases[] = {
      {At(27, 5, 0), today, true},  {At(27, 5, 30), today, true},     {At(27, 5, 31), today, false},
      {At(27, 9, 0), today, false}, {At(27, 5, 0), today - 1, false}, {At(27, 5, 0), -1, false},
  };
  for (const Case& c : cases) {
    // The plan may leave id 8 alone, so the notice of the case before has to be removed by hand.
    manager_->CancelNotification(8);
    clock_.SetLocal(c.now);
    // -1 stands for a preference that was never written; the key is deleted so that the value of
    // the case before does not remain.
    if (c.getFree >= 0) {
      prefs_.SetInt("Get_Free", c.getFree);
    } else {
      prefs_.DeleteKey("Get_Free");
    }
    controller->Handle(Message(WexelMessageType::OnLoadingCompleted));
    const GameNotification* n = manager_->FindScheduled(8);
    EXPECT_EQ(n != nullptr, c.scheduled) << c.now.time_since_epoch().count() << " " << c.getFree;
    if (n) {
      EXPECT_EQ(n->deliveryTime, At(27, 8, 30));
      EXPECT_EQ(n->title, "PushNotificationType_Noti_Morning_title");
      EXPECT_EQ(n->body, "PushNotificationType_Noti_Morning_des");
    }
  }
}

TEST_F(PushNotificationTest, DayOfYearCountsFromOne) {
  EXPECT_EQ(
      PushNotificationController::DayOfYear(LocalTime{local_days{2026y / January / 1}.time_since_epoch()}),
      1);
  EXPECT_EQ(
      PushNotificationController::DayOfYear(LocalTime{local_days{2024y / December / 31}.time_since_epoch()}),
      366);
}

// Adds item table rows and board items to the fake sources. Board order matters here, because the
// plan takes the first item that qualifies.
class ProducerReadyTest : public PushNotificationTest {
 protected:
  // Type 2 marks a producer in these tables. The time for a full recharge is the stack size times
  // the recharge seconds of one stack.
  void AddRow(const std::string& id, int type, int maxStack, int recharge) {
    ItemDataBase row;
    row.ID = id;
    row.ItemType = type;
    row.MaxStack = maxStack;
    row.StackRecharge = recharge;
    rows_[id] = row;
  }
  // An item qualifies if it is a producer, has no drops left and carries a stamp other than 0.
  void AddItem(const std::string& id, double stamp, int canDrop) {
    IngameItemData item;
    item.ID = id;
    item.DropItemTimeStamp = stamp;
    item.CurrentItemCandrop = canDrop;
    board_.push_back(item);
  }
};

// The first three items each fail one condition, so the fourth is chosen. Its row gives 2 stacks
// of 100 seconds, hence 200 seconds from now: 10:03:20, which the log shortens to 10:03. The stamp
// of 456 only marks the item as recharging and does not enter the time.
TEST_F(ProducerReadyTest, FirstRechargingProducerPlansItsFullRecharge) {
  AddRow("101_2_1", 2, 3, 600);
  AddRow("105_1_4", 1, 3, 600);
  AddRow("102_2_1", 2, 2, 100);
  AddItem("105_1_4", 123.0, 0);  // not a producer
  AddItem("101_2_1", 123.0, 2);  // still has drops
  AddItem("101_2_1", 0.0, 0);    // not recharging
  AddItem("102_2_1", 456.0, 0);  // the one
  AddItem("101_2_1", 789.0, 0);  // later, ignored
  auto* controller = StartController();
  clock_.SetLocal(At(27, 10, 0));
  LogCapture log;
  // The line looked for at the end is logged at debug level, so the minimum is lowered around the
  // call and then set to info again.
  engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
  controller->ReSetNoti_ItemRecharged();
  engine::Log::SetMinimumLevel(engine::LogLevel::Info);

  const GameNotification* n = manager_->FindScheduled(9);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->deliveryTime, At(27, 10, 0) + seconds{200});
  EXPECT_EQ(n->group, "news_channel2");
  EXPECT_EQ(n->title, "name_102_2_1 is ready!");
  EXPECT_EQ(n->body, "Ready to go back? \U0001F64B\u200D\u200D\u2642\uFE0F\U0001F64B\u200D\u2640\uFE0F");
  EXPECT_EQ(n->badgeNumber, 9);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "ReSetNoti_ItemRecharged: 102_2_1 _ 10:03"));
}

// A stamp of -1 does not mean "try the next item": the search ends there, although the second
// producer would qualify. The old notice is cancelled before the search, so the result is no
// producer notice at all.
TEST_F(ProducerReadyTest, StampMinusOneOnTheFirstCandidateStopsThePlan) {
  AddRow("101_2_1", 2, 3, 600);
  AddItem("101_2_1", -1.0, 0);
  AddItem("101_2_1", 789.0, 0);
  auto* controller = StartController();
  controller->SendNotification("old", "old", At(27, 12, 0), 9, false, 9, "news_channel2");
  controller->ReSetNoti_ItemRecharged();
  EXPECT_EQ(manager_->FindScheduled(9), nullptr);
  EXPECT_EQ(manager_->CancelledIds().back(), 9);
}

// 999_2_1 has no row and is passed over without ending the search, unlike the stamp of -1 above.
TEST_F(ProducerReadyTest, ItemWithoutATableRowIsSkipped) {
  AddRow("102_2_1", 2, 1, 60);
  AddItem("999_2_1", 5.0, 0);
  AddItem("102_2_1", 5.0, 0);
  StartController()->ReSetNoti_ItemRecharged();
  EXPECT_NE(manager_->FindScheduled(9), nullptr);
}

// Without test sources the plans read the scene switcher and the data store.
TEST_F(PushNotificationTest, DefaultSourcesAreTheSceneSwitcherAndTheDataStore) {
  // Registers the controller's own sources in place of the fixture's fake ones, so scene and
  // energy now come from the components created below.
  ScopedService<NotificationSourceService> store(&PushNotificationController::StoreSources());
  OfflineRemoteConfigScope remote;
  auto settings =
      engine::Settings::LoadFrom(std::string(MK_SOURCE_DATA_DIR) + "/settings.json", data_ / "none.json", {});
  engine::Settings::SetCurrent(&settings);
  auto* data = engine::GameObject::Create("Data")->AddComponent<DataController>();
  auto* scenes = engine::GameObject::Create("Scenes")->AddComponent<SceneController>();
  auto* controller = StartController();
  // 30 points are missing at two minutes each, so full energy comes 60 minutes after 12:00.
  data->SetEnergy(70);
  scenes->currentScene = "Decoration";
  clock_.SetLocal(At(27, 12, 0));
  controller->Handle(Message(WexelMessageType::OnLoadingCompleted));
  EXPECT_EQ(ScheduledAt(1), At(27, 13, 0));
  // Both components go while the settings are still current, and the settings pointer is cleared
  // before the local object it points to ends with this test.
  engine::Application::Current().DestroyImmediate(data->gameObject());
  engine::Application::Current().DestroyImmediate(scenes->gameObject());
  engine::Settings::SetCurrent(nullptr);
}

// When the manager cannot create a notification, planning ends without an entry and without
// failing.
TEST_F(PushNotificationTest, NothingIsScheduledWhenThePackageCannotMakeANotification) {
  auto* controller = StartController();
  manager_->canCreateNotifications = false;
  controller->PlanLaunchNotifications();
  EXPECT_TRUE(manager_->Scheduled().empty());
}

// Covers both ways in which a notice falls due. While the game runs, the frame at or after the
// delivery time shows it; 06:05 sharp is enough. If it falls due while the game is closed, the
// next manager files it as delivered and shows nothing.
TEST_F(PushNotificationTest, ScheduleSurvivesARestartAndDueNoticesAreShownWhileRunning) {
  auto* controller = StartController();
  controller->SendNotification("Soon", "body", At(27, 6, 5), 20, false, 20, "game_channel0");
  controller->SendNotification("Later", "body", At(27, 9, 0), 12, false, 12, "game_channel0");
  controller->CancelNotification(7);

  clock_.SetLocal(At(27, 6, 4));
  app_.RunFrame(0.1f);
  EXPECT_TRUE(presenter_->shown.empty());
  clock_.SetLocal(At(27, 6, 5));
  app_.RunFrame(0.1f);
  EXPECT_EQ(presenter_->shown, (std::vector<std::string>{"Soon|body"}));
  EXPECT_EQ(manager_->FindScheduled(20), nullptr);
  ASSERT_EQ(manager_->Delivered().size(), 1u);

  // A second run of the game (a fresh manager) reads what the first one left.
  engine::Application::Current().DestroyImmediate(manager_->gameObject());
  clock_.SetLocal(At(27, 10, 0));
  auto* again = engine::GameObject::Create("Again")->AddComponent<LocalNotificationManager>();
  app_.RunFrame(0.1f);
  EXPECT_EQ(again->FindScheduled(12), nullptr);  // fell due while closed: in the tray, not shown now
  // "Soon", delivered in the first run, and "Later", which was due at 09:00, an hour before the
  // second run begins.
  EXPECT_EQ(again->Delivered().size(), 2u);
  EXPECT_EQ(again->CancelledIds(), std::vector<int>{7});
  // Channels are not taken over from the file. The controller registers them, and this second
  // object has none.
  EXPECT_EQ(again->Channels().size(), 0u);
  EXPECT_EQ(presenter_->shown.size(), 1u);
}

TEST_F(PushNotificationTest, ScheduleFileIsReadableJson) {
  // At 01:00 no daily reminder is too near, so the file holds three of them and the three day
  // reminders, six entries, with id 8 planned first.
  clock_.SetLocal(At(27, 1, 0));
  StartController()->PlanLaunchNotifications();
  app_.RunFrame(0.f);
  const auto text = engine::ReadFile(LocalNotificationManager::File());
  ASSERT_TRUE(text.has_value());
  const auto json = nlohmann::json::parse(*text);
  ASSERT_EQ(json["scheduled"].size(), 6u);
  EXPECT_EQ(json["scheduled"][0]["id"], 8);
  EXPECT_EQ(json["scheduled"][0]["deliveryTime"], "2026-12-27 08:30:00");
  EXPECT_EQ(json["channels"][2]["id"], "reminder_channel1");
}

}  // namespace
}  // namespace mk
