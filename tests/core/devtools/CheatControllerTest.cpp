/*
 * Drives the cheat panel, the access gate behind it, the clear-data popup and the scene table
 * checkers through a real engine application whose folders, preferences and device id belong to
 * the fixture. A button call on the panel reaches the board callbacks, which record what was
 * placed, and the message bus, where a recorder notes the announced spawns. The device id is
 * looked up at the time of the call, so changing one string in a test turns access off. Most of
 * the engine state set here is global, so it is installed before the first frame and withdrawn
 * again after each test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/config/FirebaseServiceController.h"
#include "core/devtools/CheatAccess.h"
#include "core/devtools/CheatClearAllData.h"
#include "core/devtools/CheatController.h"
#include "core/devtools/OfflineRemoteConfig.h"
#include "core/devtools/TableChecks.h"
#include "core/messaging/MessageManager.h"
#include "core/store/DataController.h"
#include "events/merge/MergeEventServices.h"
#include "platform/Animator.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/ContentFolder.h"
#include "platform/DataFolder.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/Settings.h"
#include "platform/Time.h"
#include "platform/ui/Controls.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/TestServices.h"

namespace mk {
namespace {

// Keeps the ids from spawn messages that carry a string first and a status second. Both pointers
// are checked before use, so a message with other arguments is skipped, as is an item whose status
// is not NONE.
class SpawnRecorder final : public IMessageHandle {
 public:
  std::vector<std::string> spawned;
  void Handle(const Message& m) override {
    const std::string* id = m.Get<std::string>(0);
    const ITEM_STATUS* status = m.Get<ITEM_STATUS>(1);
    if (id && status && *status == ITEM_STATUS::NONE) spawned.push_back(*id);
  }
};

class CheatControllerTest : public ::testing::Test {
 protected:
  // Folders, stores and the device hook go in before any component exists, so that startup code
  // finds them. The closing zero-length frame lets the new components start without moving the
  // clock.
  void SetUp() override {
    engine::Time::Reset();
    engine::ContentFolder::SetPath(content_.Path());
    engine::DataFolder::SetPath(data_.Path());
    engine::PreferenceStore::SetCurrent(&prefs_);
    engine::Settings::SetCurrent(&settings_);
    // The list names the default value of device_, which makes the fixture a test device until a
    // test changes that string.
    std::ofstream(content_ / "test_ids.json") << R"({"ids":["dev-phone"]})";
    auto& hooks = TestServices::Get();
    // Captures the fixture rather than a copy of the id, so a later assignment to device_ takes
    // effect on the next lookup.
    hooks.deviceUniqueId = [this] { return device_; };
    CheatController::Board board;
    // Returning false tells the panel that no cell was free. Each success uses up one of
    // emptyCells_, so a test can limit the board by setting that number.
    board.spawnOnRandomEmptyCell = [this](const std::string& id, engine::Vec2) {
      if (emptyCells_ == 0) return false;
      --emptyCells_;
      boardSpawns_.push_back(id);
      return true;
    };
    board.showMergeTicketsEarned = [this](int amount, engine::Vec2) { shownTickets_ += amount; };
    CheatController::SetBoard(board);

    engine::GameObject::Create("Firebase")->AddComponent<FirebaseServiceController>();
    bus_ = engine::GameObject::Create("Bus")->AddComponent<MessageManager>();
    bus_->AddSubcriber(WexelMessageType::OnItemSpawned, &recorder_);
    app_.RunFrame(0.f);
  }
  // The board callbacks and the device hook capture this fixture, and the current stores point at
  // its members. All are withdrawn here, while the members still exist, or the next test would
  // reach into a destroyed object.
  void TearDown() override {
    CheatController::SetBoard({});
    engine::Assets::ClearRegistrations();
    TestServices::Install();
    engine::PreferenceStore::SetCurrent(nullptr);
    engine::Settings::SetCurrent(nullptr);
    engine::DataFolder::SetPath({});
    engine::ContentFolder::SetPath({});
  }

  // Registers the template on each call, so a test may build a second panel. The frame lets the
  // panel start, including hiding itself, before the caller looks at it.
  CheatController* MakePanel() {
    CheatController::RegisterTemplate();
    auto* panel =
        engine::Assets::Instantiate(CheatController::kTemplateAddress)->GetComponent<CheatController>();
    app_.RunFrame(0.f);
    return panel;
  }

  OfflineRemoteConfigScope remote_;
  TempFolder content_;
  TempFolder data_;
  // Lives inside data_, so it must be declared after that folder: members are destroyed in reverse
  // order, and the store goes before its folder does.
  engine::PreferenceStore prefs_{data_ / "prefs.sqlite3"};
  engine::Settings settings_ =
      engine::Settings::LoadFrom(std::string(MK_SOURCE_DATA_DIR) + "/settings.json", data_ / "none.json", {});
  engine::Application app_;
  MessageManager* bus_ = nullptr;
  SpawnRecorder recorder_;
  std::string device_ = "dev-phone";
  int emptyCells_ = 10;
  std::vector<std::string> boardSpawns_;
  int shownTickets_ = 0;
};

TEST_F(CheatControllerTest, AddSpawnsTheTypedItemAndAnnouncesIt) {
  auto* panel = MakePanel();
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  panel->SetInputText("101_1_3");
  panel->OnBtnAddClick();
  EXPECT_EQ(boardSpawns_, std::vector<std::string>{"101_1_3"});
  EXPECT_EQ(recorder_.spawned, std::vector<std::string>{"101_1_3"});
}

TEST_F(CheatControllerTest, FullBoardSpawnsNothingAndSendsNothing) {
  emptyCells_ = 0;
  auto* panel = MakePanel();
  panel->SetInputText("101_1_3");
  panel->OnBtnAddClick();
  EXPECT_TRUE(boardSpawns_.empty());
  EXPECT_TRUE(recorder_.spawned.empty());
}

TEST_F(CheatControllerTest, AddFiveTicketsRaisesTheMergeEventCount) {
  // Starts from 2 so that the result, 2 + 5 = 7, shows an addition and not an overwrite. The board
  // is told only the 5 gained.
  DataWrapperMergeEvent::SetTicket(2);
  MakePanel()->OnBtnAdd5SeedMg();
  EXPECT_EQ(DataWrapperMergeEvent::Ticket(), 7);
  EXPECT_EQ(shownTickets_, 5);
}

TEST_F(CheatControllerTest, AddAllSpawnsOnePerConditionHalfASecondLater) {
  auto* data = engine::GameObject::Create("Data")->AddComponent<DataController>();
  PlayerLevelData level;
  level.Level = data->Level();
  // The id "missing" matches no task below, so it must add nothing and not stop the rest.
  level.TaskRequire = {"0_1_1", "0_1_2", "missing"};
  data->PlayerLevelDatas = {level};
  GameTask first;
  first.TaskID = "0_1_1";
  // The amount of 3 still yields a single spawn: there is one per condition, three in all over
  // both tasks.
  first.CompleteCondition = {{"101_1_2", "3"}};
  GameTask second;
  second.TaskID = "0_1_2";
  second.CompleteCondition = {{"102_1_1", "1"}, {"103_1_4", "2"}};
  data->ListGameTasks = {first, second};

  auto* panel = MakePanel();
  panel->OnBtnAddAllClick();
  // Stops at 0.45 s, short of the half-second delay; the next 0.1 s carries the clock to 0.55 s,
  // past it.
  app_.RunFor(0.45, 0.05f);
  EXPECT_TRUE(boardSpawns_.empty());
  app_.RunFor(0.1, 0.05f);
  EXPECT_EQ(boardSpawns_, (std::vector<std::string>{"101_1_2", "102_1_1", "103_1_4"}));
  EXPECT_EQ(recorder_.spawned.size(), 3u);
}

// Every action is refused off a test device, whatever the preferences say.
TEST_F(CheatControllerTest, NotATestDeviceHidesThePanelAndRefusesEveryAction) {
  auto* panel = MakePanel();  // made while allowed: the action gate must hold on its own
  device_ = "someone-else";
  // Written straight to the store, past the gate, so a false answer from IsCheatActive can come
  // only from the device check. The refused switch-off further down must leave this 1 in place.
  prefs_.SetInt("IsCheatActive", 1);
  DataWrapperMergeEvent::SetTicket(0);
  panel->SetInputText("101_1_3");
  panel->OnBtnAddClick();
  panel->OnBtnAdd5SeedMg();
  panel->OnBtnAddAllClick();
  // Runs well past the half-second delay of the add-all button, so a spawn that was merely late
  // would be seen.
  app_.RunFor(1.0, 0.1f);
  EXPECT_TRUE(boardSpawns_.empty());
  EXPECT_EQ(DataWrapperMergeEvent::Ticket(), 0);
  EXPECT_EQ(shownTickets_, 0);
  EXPECT_FALSE(CheatAccess::IsCheatActive());
  EXPECT_FALSE(CheatAccess::SetCheatActive(false));
  EXPECT_EQ(prefs_.GetInt("IsCheatActive"), 1);

  auto* hidden = MakePanel();
  EXPECT_FALSE(hidden->gameObject()->activeSelf());
}

TEST_F(CheatControllerTest, CheatSwitchNeedsTheTestDevice) {
  EXPECT_FALSE(CheatAccess::IsCheatActive());
  EXPECT_TRUE(CheatAccess::SetCheatActive(true));
  EXPECT_TRUE(CheatAccess::IsCheatActive());
  // An empty device id is refused too, and the switch turned on above then reads as off.
  device_ = "";
  EXPECT_FALSE(CheatAccess::IsAllowed());
  EXPECT_FALSE(CheatAccess::IsCheatActive());
}

TEST_F(CheatControllerTest, ClearDataPopupClosesOnNoAndYesDoesNothing) {
  auto* go = engine::GameObject::Create("ClearData");
  auto* animator = go->AddComponent<engine::Animator>();
  animator->AddState("Idle");
  animator->AddState("Appear", engine::AnimatorClip(1.f));
  animator->AddState("Disappear", engine::AnimatorClip(1.f));
  auto* popup = go->AddComponent<ClearAllDataController>();
  app_.RunFrame(0.f);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Appear");
  // The reference turns false once the object is destroyed, which lets the test watch for removal
  // without touching a dead pointer.
  engine::Ref<engine::GameObject> ref(go);
  popup->OnClickYes();
  app_.RunFor(1.0, 0.1f);
  EXPECT_TRUE(ref);
  popup->OnClickNo();
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Disappear");
  // The popup is still there 0.35 s after No and gone by 0.45 s, so removal does not wait for the
  // one-second Disappear clip.
  app_.RunFor(0.35, 0.05f);
  EXPECT_TRUE(ref);
  app_.RunFor(0.1, 0.05f);
  EXPECT_FALSE(ref);
}

TEST_F(CheatControllerTest, ClearDataPopupIsRemovedOffATestDevice) {
  device_ = "someone-else";
  engine::Ref<engine::GameObject> ref(engine::GameObject::Create("ClearData"));
  ref->AddComponent<ClearAllDataController>();
  app_.RunFrames(2, 0.f);
  EXPECT_FALSE(ref);
}

TEST_F(CheatControllerTest, SceneCheckersLogTheirLinesOnATestDeviceOnly) {
  // The row merges into 101_1_9, which has no row of its own. That is the single problem the item
  // checker must count on a test device.
  std::ofstream(content_ / "Item_Data.json") << R"([{"ID":"101_1_1","MergeID":"101_1_9"}])";
  std::ofstream(content_ / "task_data.json") << R"([{"TaskID":"0_1_1","CompleteCondition":[],"Rewards":[]}])";
  std::ofstream(content_ / "DailyTask.json") << "[]";
  for (const bool testDevice : {true, false}) {
    device_ = testDevice ? "dev-phone" : "someone-else";
    LogCapture log;
    auto* go = engine::GameObject::Create("Checks");
    auto* tasks = go->AddComponent<CheckValidTask>();
    auto* items = go->AddComponent<CheckValidItemdatabase>();
    app_.RunFrame(0.f);
    // Both instances are set on either device; only the checking and the loading of tasks depend
    // on access.
    EXPECT_EQ(CheckValidItemdatabase::Instance(), items);
    EXPECT_EQ(CheckValidTask::Instance(), tasks);
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "MergeID Invalid ItemID 101_1_9"), testDevice);
    EXPECT_EQ(log.Contains(engine::LogLevel::Info, "Passs Check ItemDataBase"), testDevice);
    EXPECT_EQ(log.Contains(engine::LogLevel::Info, "Pass CheckValidTask DailyTask"), testDevice);
    EXPECT_EQ(items->Problems(), testDevice ? 1 : 0);
    EXPECT_EQ(tasks->ListGameTasks.size(), testDevice ? 1u : 0u);
    // Removes the checkers at once, so the second pass starts with no instance left from the
    // first.
    engine::Application::Current().DestroyImmediate(go);
  }
}

// Uses no fixture, so no configuration controller was created and the gate has to answer no by
// itself.
TEST(CheatAccessWithoutServices, NoConfigurationControllerMeansNoAccess) {
  engine::Application app;
  EXPECT_FALSE(CheatAccess::IsAllowed());
}

}  // namespace
}  // namespace mk
