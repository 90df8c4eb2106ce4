// Every level of the game, played headless on a day when every live event is
// open (with the built-in event tables, and with other ones from a remote
// configuration server): in both scenes the hub shows each feature from its
// first level on and not a level before, its buttons lie on the screen and
// apart, and a tap on each opens the panel it owns, which Escape closes with
// nothing left over.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "board/screen/InventoryPanelController.h"
#include "events/EventPlayFixture.h"
#include "events/daily_reward/DailyRewardPanel.h"
#include "events/merge/MergeEventPanel.h"
#include "events/spin/SpinPanel.h"
#include "monetization/offers/DailyPack.h"
#include "monetization/offers/RelaxCorner.h"
#include "monetization/offers/StarterPackIcon.h"
#include "monetization/shop/CurrencyPopups.h"
#include "monetization/shop/ShopPanelController.h"
#include "progression/PanelLevelController.h"
#include "progression/daily/DailyMissionPanelController.h"
#include "progression/restaurant/TaskPanelController.h"
#include "support/InteractiveGame.h"
#include "support/RemoteConfigServer.h"
#include "support/ScreenChecks.h"
#include "ui/settings/SettingPanelController.h"
#include "ui/topbar/TopBarController.h"

namespace mk {
namespace {

using nlohmann::json;
using testing::kData;

json ReadTable(const std::string& key) {
  return json::parse(engine::ReadFile(kData / (key + ".json")).value());
}

std::set<std::string> LevelTasks(int level) {
  std::set<std::string> ids;
  for (const auto& row : ReadTable("Level_Data"))
    if (row["Level"] == level)
      for (const auto& id : row["TaskRequire"]) ids.insert(id.get<std::string>());
  return ids;
}

const std::set<std::string>& DailyTaskIds() {
  static const std::set<std::string> ids = [] {
    std::set<std::string> out;
    for (const auto& row : ReadTable("DailyTask")) out.insert(row["GameTask"]["TaskID"].get<std::string>());
    return out;
  }();
  return ids;
}

int TopLevel() {
  int top = 0;
  for (const auto& row : ReadTable("Level_Data")) top = std::max(top, row["Level"].get<int>());
  return top;
}

// --- what the screen holds ----------------------------------------------------------------------

using testing::Box;

const json& ChildrenOf(const json& o) {
  static const json none = json::array();
  const auto it = o.find("children");
  return it != o.end() && it->is_array() ? *it : none;
}

// A button of the hub: the object that takes the taps, named by itself or, for a
// bare "Button" face, by the holder around it.
struct HubButton {
  std::string name, path;
  Box box;
};

// The roots of a scene that hold its hub (the order cards' own buttons, in the
// task list's viewport, belong to the cards).
const std::set<std::string>& HubRoots() {
  static const std::set<std::string> roots = {"UIController",  "MainCanvas", "DailyCanvas",
                                              "GamePlayState", "TaskCanvas", "BoardScreen"};
  return roots;
}

// The merge screen's bottom row keeps buttons of the board's own, which take taps without being
// buttons of the interface.
const std::set<std::string>& BoardButtons() {
  static const std::set<std::string> buttons = {"BtnInventory"};
  return buttons;
}

struct Screen {
  Box bounds;
  std::vector<HubButton> buttons;
  std::set<std::string> cards;  // the order cards on the task list, by task id
};

Screen Read(const json& scenes, const std::string& sceneName) {
  Screen screen;
  std::function<void(const json&, const std::string&, const std::string&, bool)> walk =
      [&](const json& o, const std::string& parent, const std::string& parentName, bool hub) {
        if (!o.value("active", false)) return;
        const std::string name = o.value("name", "");
        const std::string path = parent.empty() ? name : parent + "/" + name;
        if (parentName == "TaskContainer") screen.cards.insert(name);
        if (name == "TaskViewport") hub = false;
        const bool pressable = o.contains("interactable") || BoardButtons().count(name) > 0;
        if (hub && pressable && o.contains("rect")) {
          screen.buttons.push_back({name == "Button" ? parentName : name, path, Box::FromJson(o["rect"])});
          return;
        }
        for (const auto& child : ChildrenOf(o)) walk(child, path, name, hub);
      };
  for (const auto& scene : scenes) {
    if (scene["scene"] != sceneName) continue;
    for (const auto& root : scene["roots"]) {
      const std::string name = root.value("name", "");
      if (name == "UIController" && root.contains("rect")) screen.bounds = Box::FromJson(root["rect"]);
      walk(root, "", "", HubRoots().count(name) > 0);
    }
  }
  return screen;
}

// --- what each button opens -----------------------------------------------------------------------

// What a tap on a hub button leads to: a panel on top of the stack (nothing below
// the level it opens at), a state of the restaurant's screen, or another scene.
// Closing a panel may hand on to the one the game suggests after it (`then`).
struct Opens {
  std::string panel, state, scene;
  int fromLevel = 1;
  std::string then = "";
  int thenFrom = 1;
};

Opens Panel(const std::string& name, int fromLevel = 1) { return {name, "", "", fromLevel}; }
// A panel whose close hands on to `then` from level `thenFrom` on.
Opens PanelThen(const std::string& name, int fromLevel, const std::string& then, int thenFrom) {
  return {name, "", "", fromLevel, then, thenFrom};
}
// A state of the restaurant's screen, left by its menu button or the back key.
Opens State(const std::string& name) { return {"", name, "", 1}; }
Opens Scene(const std::string& name) { return {"", "", name, 1}; }

const std::map<std::string, Opens>& ButtonTable() {
  static const std::map<std::string, Opens> table = {
      {"BtnLevel", Panel(PanelLevelController::kObjectName)},
      {"LevelBadge", Panel(PanelLevelController::kObjectName)},
      // The energy popup's close offers the starter pack while it is for sale.
      {"BtnEnergy", PanelThen(BuyEnergyController::kObjectName, TopBarController::kEnergyButtonLevel,
                              StarterPackPanel::kObjectName, StarterPackIcon::kFirstLevel)},
      {"BtnGold", Panel(CashExchangeController::kObjectName)},
      // A visit to the shop that buys nothing suggests the relax corner as it closes.
      {"BtnRuby", PanelThen(ShopPanelController::kObjectName, TopBarController::kShopLevel,
                            RelaxCornerController::kObjectName, RelaxCornerIcon::kFirstLevel)},
      {"BtnShop", PanelThen(ShopPanelController::kObjectName, 1, RelaxCornerController::kObjectName,
                            RelaxCornerIcon::kFirstLevel)},
      {"BtnDecoration", State("MenuDecorationState")},
      {"BtnSetting", Panel(SettingPanelController::kObjectName)},
      {"BtnTask", Panel(TaskPanelController::kObjectName)},
      {"BtnInventory", Panel(InventoryPanelController::kObjectName)},
      {"DailyMissionBtn", Panel(DailyMissionPanelController::kObjectName)},
      {"BtnPlay", Scene("Merge")},
      {"BtnBack", Scene("Decoration")},
      {"BtnEndless", Panel("EndlessPanel")},
      {"BtnSpin", Panel(SpinPanel::kObjectName)},
      {"BtnEventRank2", Panel("EventRank2Panel")},
      {"BtnEventMerge", Panel(EventMergePanelController::kObjectName)},
      {"BtnEventMergePack", Panel("EventMergePackPanel")},
      {"BtnMergePass", Panel("MergePassPanel")},
      {"BtnTaskPass", Panel("TaskPassPanel")},
      {"RemoveAdsIcon", Panel("RemoveAdsPanel")},
      {StarterPackIcon::kObjectName, Panel(StarterPackPanel::kObjectName)},
      {DailyOfferIcon::kObjectName, Panel(DailyPackPanelController::kObjectName)},
      {RelaxCornerIcon::kObjectName, Panel(RelaxCornerController::kObjectName)},
  };
  return table;
}

// --- what shows from which level ---------------------------------------------------------------

// The live event tables the game plays: the built-in ones, or a remote server's.
using EventTables = std::map<std::string, json>;

const std::vector<std::string>& EventKeys() {
  static const std::vector<std::string> keys = {
      "event_endless_data", "event_spin_data", "event_rank2_data",       "event_merge_data",
      "event_pass2_data",   "event_pass_data", "event_daily_reward_data"};
  return keys;
}

EventTables BuiltInEventTables() {
  EventTables tables;
  for (const auto& key : EventKeys()) tables[key] = ReadTable(key);
  return tables;
}

// The remote tables: every event the remote configuration may change opens two levels later
// than the built-in one, so a feature at its built-in level shows the remote tables were not read.
EventTables RemoteEventTables() {
  EventTables tables = BuiltInEventTables();
  for (auto& [key, table] : tables)
    if (key != "event_pass_data") table["level"] = table["level"].get<int>() + 2;  // built in only
  return tables;
}

// A feature of the hub and the first level it shows at, in the restaurant, on the merge screen;
// a live event also introduces itself by opening its panel once on the way.
struct Feature {
  std::string name;
  int firstLevel;
  bool restaurant, merge;
  std::string introduction = "";
};

std::vector<Feature> Features(const EventTables& events) {
  const auto at = [&](const std::string& key) {
    const auto& table = events.at(key);
    return table.value("active", false) ? table["level"].get<int>() : 1000;
  };
  int dailyOrders = 1000;
  for (const auto& row : ReadTable("DailyTask"))
    dailyOrders = std::min(dailyOrders, row["LevelUnlock"].get<int>());
  return {
      {"BtnTask", 1, true, true},  // the task list
      {"OrderCards", 1, false, true},
      {"DailyOrder", dailyOrders, false, true},
      {"DailyMissionBtn", DailyMissionBtn::kUnlockAbove + 2, true, true},
      {DailyRewardPanel::kObjectName, at("event_daily_reward_data"), true, false},
      {StarterPackIcon::kObjectName, StarterPackIcon::kFirstLevel, true, true},
      {DailyOfferIcon::kObjectName, DailyOfferIcon::kFirstLevel, true, true},
      {RelaxCornerIcon::kObjectName, RelaxCornerIcon::kFirstLevel, true, true},
      {"BtnEndless", at("event_endless_data"), true, false},
      {"BtnSpin", at("event_spin_data"), true, false, SpinPanel::kObjectName},
      {"BtnEventRank2", at("event_rank2_data"), true, true, "EventRank2Panel"},
      {"BtnEventMerge", at("event_merge_data"), true, true, EventMergePanelController::kObjectName},
      {"BtnMergePass", at("event_pass2_data"), true, true, "MergePassPanel"},
      {"BtnTaskPass", at("event_pass_data"), true, false, "TaskPassPanel"},
  };
}

// --- the player ---------------------------------------------------------------------------------

class HubSweepTest : public testing::EventPlayTest,
                     public ::testing::WithParamInterface<std::tuple<bool, int>> {
 public:
  // A player at `level`, as the level-up path leaves one: the earlier levels' orders done, the
  // introductions met, and the flags the skin chooser raises on the way.
  void AtLevel(int level, const EventTables& events) {
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    ASSERT_NO_FATAL_FAILURE(EditSave([level](GameData& data) {
      data.Level = level;
      for (const auto& row : ReadTable("Level_Data"))
        if (row["Level"].get<int>() < level)
          for (const auto& id : row["TaskRequire"]) data.DoneTasks.push_back(id.get<std::string>());
      // Each milestone whose levels all lie behind was claimed on the way.
      for (const auto& row : ReadTable("Milestones_Data")) {
        const auto& levels = row["LevelRequire"];
        if (std::all_of(levels.begin(), levels.end(), [&](const json& l) { return l.get<int>() < level; }))
          data.Day = std::max(data.Day, row["ID"].get<int>() + 1);
      }
      MarkIntroductionsPlayed(data);
      // Past the first start's guide. The task list's guide may start when the list opens: closing the
      // list must take it away with it.
      data.Tutorials.push_back("10000000");
    }));
    ASSERT_NO_FATAL_FAILURE(EditPrefs([&](engine::PreferenceStore& prefs) {
      for (const auto& [key, flag] :
           std::map<std::string, std::string>{{"event_pass2_data", "CanShowEventPass2"},
                                              {"event_pass_data", "CanShowEventPass"},
                                              {"event_spin_data", "CanShowEventSpin"},
                                              {"event_merge_data", "CanShowEventMerge"}})
        if (level >= events.at(key)["level"].get<int>()) prefs.SetInt(flag, 1);
    }));
  }

  // Sends commands; a command the game refused fails the test.
  std::vector<json> Ask(const std::string& commands) {
    auto lines = game_->Ask(commands);
    for (const auto& line : lines)
      if (line.contains("error")) ADD_FAILURE() << line.dump();
    return lines;
  }

  std::vector<std::string> Popups() {
    return game_->AskOne("popups")["popups"].get<std::vector<std::string>>();
  }

  // The save loads once the remote configuration answered, which takes real time: the game runs on
  // until a scene of play has loaded, however long the answer takes.
  void WaitForTheGame() {
    json state;
    for (int poll = 0; poll < 3000; ++poll) {
      state = game_->AskOne("state");
      const std::string scene = state.value("scene", "");
      if (state.value("loaded", false) && !state.value("isLoading", true) &&
          (scene == "Decoration" || scene == "Merge"))
        return;
      Ask("run 0.25");
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    FAIL() << "the game never loaded: " << state["scene"] << " " << state["isLoading"];
  }

  // Closes what opened by itself, noting each.
  void Settle(std::set<std::string>& opened) {
    for (int i = 0; i < 8; ++i) {
      const auto stack = Popups();
      if (stack.empty()) return;
      opened.insert(stack.begin(), stack.end());
      Ask("key escape\nrun 1");
    }
    ADD_FAILURE() << "the panels that open by themselves do not close with Escape";
  }

  json Tree() {
    for (const auto& line : Ask("tree"))
      if (line.contains("scenes")) return line["scenes"];
    return json::array();
  }

  // The checks of one scene; ends with the tap that leaves it.
  void Sweep(const std::string& scene, int level, const std::vector<Feature>& features,
             const std::set<std::string>& opened) {
    SCOPED_TRACE(scene);
    const json tree = Tree();
    const Screen screen = Read(tree, scene);
    ASSERT_GT(screen.bounds.w, 0) << "the hub is in the scene";

    // Each feature from its first level on, and not a level before.
    for (const auto& f : features) {
      if (!(scene == "Merge" ? f.merge : f.restaurant)) continue;
      const auto anyCardOf = [&](const std::set<std::string>& ids) {
        return std::any_of(screen.cards.begin(), screen.cards.end(),
                           [&](const auto& id) { return ids.count(id); });
      };
      const bool shows = f.name == "OrderCards"   ? anyCardOf(LevelTasks(level))
                         : f.name == "DailyOrder" ? anyCardOf(DailyTaskIds())
                         : f.name == DailyRewardPanel::kObjectName
                             ? opened.count(f.name) > 0
                             : std::any_of(screen.buttons.begin(), screen.buttons.end(),
                                           [&](const HubButton& b) { return b.name == f.name; });
      EXPECT_EQ(shows, level >= f.firstLevel) << f.name << " first shows at level " << f.firstLevel;
      if (scene == "Decoration" && !f.introduction.empty()) {
        EXPECT_EQ(opened.count(f.introduction) > 0, level >= f.firstLevel)
            << f.introduction << " introduces its event from level " << f.firstLevel;
      }
    }

    // On the screen and apart.
    for (auto a = screen.buttons.begin(); a != screen.buttons.end(); ++a) {
      EXPECT_TRUE(a->box.Inside(screen.bounds, 0)) << a->path << " " << a->box.Text() << " leaves the screen";
      for (auto b = std::next(a); b != screen.buttons.end(); ++b)
        EXPECT_FALSE(a->box.Overlaps(b->box, 0))
            << a->path << " " << a->box.Text() << " overlaps " << b->path << " " << b->box.Text();
    }

    // Each opens its own panel, and Escape closes it with nothing left over.
    const HubButton* leave = nullptr;
    for (const auto& button : screen.buttons) {
      const auto it = ButtonTable().find(button.name);
      if (it == ButtonTable().end()) {
        ADD_FAILURE() << button.path << " is a hub button that opens nothing this test knows";
        continue;
      }
      const Opens& opens = it->second;
      if (!opens.scene.empty()) {
        leave = &button;
        continue;
      }
      Ask("tap " + button.path + "\nrun 1");
      if (!opens.state.empty()) {
        EXPECT_TRUE(game_->AskOne("find MainCanvas/" + opens.state).value("active", false))
            << button.name << " opens " << opens.state;
        // The back key leaves it as its own menu button does.
        Ask("key escape\nrun 1");
        EXPECT_TRUE(game_->AskOne("find MainCanvas/MainMenuState").value("active", false))
            << "Escape leaves " << opens.state;
        continue;
      }
      const auto stack = Popups();
      if (level < opens.fromLevel) {
        EXPECT_TRUE(stack.empty()) << button.name << " opens nothing below level " << opens.fromLevel;
        if (stack.empty()) continue;
      } else if (stack.empty() || stack.back() != opens.panel) {
        ADD_FAILURE() << "a tap on " << button.name << " opens " << json(stack).dump() << ", not "
                      << opens.panel;
        if (stack.empty()) continue;
      }
      Ask("key escape\nrun 1");
      auto after = game_->AskOne("popups");
      if (!opens.then.empty() && level >= opens.thenFrom && after["popups"] == json::array({opens.then})) {
        Ask("key escape\nrun 1");
        after = game_->AskOne("popups");
      }
      EXPECT_TRUE(after["popups"].empty() && !after["showPopup"].get<bool>())
          << "Escape after " << button.name << " leaves " << after.dump();
      for (int i = 0; i < 4 && !Popups().empty(); ++i) Ask("key escape\nrun 1");
    }
    // Leaving by the hub's own button shows that nothing is left over the screen to block it.
    ASSERT_NE(leave, nullptr) << "a button leads out of " << scene;
    const std::string target = ButtonTable().at(leave->name).scene;
    Ask("tap " + leave->path + "\nrun 5");
    EXPECT_EQ(game_->AskOne("scenes")["active"], target) << leave->name << " leads to " << target;
  }

  void Play(bool remote, int level) {
    const EventTables events = remote ? RemoteEventTables() : BuiltInEventTables();
    ASSERT_NO_FATAL_FAILURE(AtLevel(level, events));
    std::unique_ptr<RemoteConfigServer> server;
    std::vector<std::string> extra = {"--script", "-"};
    if (remote) {
      json values;
      for (const auto& [key, table] : events) values[key] = table.dump();
      server = std::make_unique<RemoteConfigServer>(values);
      extra.insert(extra.end(), {"--set", server->Setting()});
    }
    game_ = std::make_unique<InteractiveGame>(Args(extra), dir_ / "game.err");
    // The test clock's day lies within every live event's dates.
    for (const auto& [key, table] : events) {
      EXPECT_LE(table.value("dayStart", ""), testing::kTestDay) << key;
      EXPECT_GE(table.value("dayEnd", "9999"), testing::kTestDay) << key;
    }
    const auto features = Features(events);
    // The restaurant introduces one event at each arrival: arrive until nothing opens by itself, as
    // a player who played the levels before met every introduction on the way.
    std::set<std::string> opened;
    ASSERT_NO_FATAL_FAILURE(WaitForTheGame());
    Ask("run 8");
    Settle(opened);
    for (int visit = 0;; ++visit) {
      ASSERT_LT(visit, 8) << "the restaurant keeps opening panels at each arrival";
      const auto before = opened.size();
      Ask("goto Merge\nrun 4");
      Settle(opened);
      Ask("goto Decoration\nrun 5");
      std::set<std::string> now;
      Settle(now);
      opened.insert(now.begin(), now.end());
      if (now.empty() && opened.size() == before) break;
    }
    ASSERT_NO_FATAL_FAILURE(Sweep("Decoration", level, features, opened));
    Ask("run 3");
    std::set<std::string> openedThere;
    Settle(openedThere);
    ASSERT_NO_FATAL_FAILURE(Sweep("Merge", level, features, openedThere));
    EXPECT_EQ(game_->Quit(), 0);
  }

  std::unique_ptr<InteractiveGame> game_;
};

TEST_P(HubSweepTest, EveryFeatureOfTheLevelShowsAndEachButtonOpensItsPanel) {
  const auto [remote, level] = GetParam();
  Play(remote, level);
}

INSTANTIATE_TEST_SUITE_P(Levels, HubSweepTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Range(1, TopLevel() + 1)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "RemoteTables" : "BuiltInTables") +
                                  "_Level" + std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace mk
