// A new game played through the script driver alone, as a player would:
// merges by drag, producer taps, the orders' finish buttons, the level-up in
// the restaurant, then a restart that finds level 2 with its orders.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <set>

#include "support/InteractiveGame.h"
#include "support/TempFolder.h"

namespace mk {
namespace {

using nlohmann::json;

json Table(const std::string& name) {
  std::ifstream in(std::string(MK_SOURCE_DATA_DIR) + "/" + name);
  json table = json::parse(in);
  return table.is_array() ? table : table.begin().value();
}

struct Item {
  std::string id;
  int x = 0, y = 0;
  int status = 0;
};

std::string Cell(const Item& item) {
  return "BoardScreen/Board/ItemHolders/" + std::to_string(item.x) + "_" + std::to_string(item.y);
}

class Player {
 public:
  explicit Player(InteractiveGame& game) : game_(game) {
    for (const auto& row : Table("Item_Data.json")) kinds_[row["ID"]] = row;
    for (const auto& row : Table("task_data.json")) {
      std::map<std::string, int> needs;
      for (const auto& line : row["CompleteCondition"])
        needs[line["Key"]] += std::stoi(line["Value"].get<std::string>());
      tasks_[row["TaskID"]] = needs;
    }
  }

  json State() { return game_.AskOne("state")["data"]; }

  std::vector<Item> Board(const json& data) {
    std::vector<Item> items;
    for (const auto& r : data["IIDOnBoard"])
      items.push_back({r["ID"], r["Point"]["X"], r["Point"]["Y"], r["ITEM_STATUS"]});
    return items;
  }

  // The order cards on screen, with whether their finish button shows.
  std::vector<std::pair<std::string, bool>> Cards() {
    std::vector<std::pair<std::string, bool>> cards;
    const json tree = game_.AskOne("tree TaskCanvas/TaskViewport/TaskContainer");
    for (const auto& card : tree.value("children", json::array())) {
      if (!card.value("active", false)) continue;
      bool ready = false;
      for (const auto& child : card.value("children", json::array())) {
        if (child.value("name", "") == "BtnFinish") ready = child.value("active", false);
      }
      cards.emplace_back(card.value("name", ""), ready);
    }
    return cards;
  }

  bool Mergeable(const Item& item) const {
    auto it = kinds_.find(item.id);
    return item.status == 0 && it != kinds_.end() && !it->second.value("MergeID", "").empty();
  }
  bool IsProducer(const Item& item) const {
    auto it = kinds_.find(item.id);
    return item.status == 0 && it != kinds_.end() && !it->second["DropItem"].empty() &&
           it->second.value("MaxStack", 0) > 0 && it->second.value("ItemTypeID", 0) < 100;
  }
  std::string MergeOf(const std::string& id) const { return kinds_.at(id).value("MergeID", ""); }

  // One move: finish a ready order, else merge toward what the orders miss,
  // else tap a producer. False when nothing could be done.
  bool Step(int& finished) {
    // A popup on top (a first discovery's reward, say) is taken and closed as a player would.
    if (!game_.AskOne("popups")["popups"].empty()) {
      game_.Ask("key escape\nrun 1");
      return true;
    }
    for (const auto& [task, ready] : Cards()) {
      if (ready) {
        game_.Ask("tap TaskCanvas/TaskViewport/TaskContainer/" + task + "/BtnFinish\nrun 2");
        ++finished;
        return true;
      }
    }
    const json data = State();
    const auto board = Board(data);
    // What the active orders still miss, and the items they hold on to.
    std::map<std::string, int> wanted;
    for (const auto& [task, ready] : Cards()) {
      for (const auto& [id, count] : tasks_[task]) wanted[id] += count;
    }
    std::map<std::string, int> held;
    for (const auto& item : board) held[item.id] += item.status == 0;
    std::set<std::string> goals;  // ids whose merges lead to a missing item
    for (const auto& [id, count] : wanted) {
      if (held[id] >= count) continue;
      for (std::string lower : LowerOf(id)) goals.insert(lower);
    }
    // The highest useful pair first: it gets closest to an order.
    std::optional<std::pair<Item, Item>> best;
    int bestLevel = -1;
    std::map<std::string, std::vector<Item>> byId;
    for (const auto& item : board) {
      if (Mergeable(item)) byId[item.id].push_back(item);
    }
    for (const auto& [id, items] : byId) {
      const int spare = static_cast<int>(items.size()) - std::max(0, std::min(wanted[id], held[id]));
      const bool useful = goals.contains(id);
      const bool crowded = board.size() >= 56 && !IsProducer(items[0]);
      if (spare < 2 || !(useful || crowded)) continue;
      const int level = kinds_.at(id).value("ItemLevel", 0);
      if (level > bestLevel) {
        bestLevel = level;
        best = std::make_pair(items[0], items[1]);
      }
    }
    if (best) {
      game_.Ask("drag " + Cell(best->first) + " " + Cell(best->second) + "\nrun 0.6");
      return true;
    }
    for (const auto& item : board) {
      if (IsProducer(item) && board.size() < 63) {
        game_.Ask("tap " + Cell(item) + "\nrun 0.3\ntap " + Cell(item) + "\nrun 0.8");
        // A producer out of stock drops nothing until it recharges.
        return Board(State()).size() > board.size();
      }
    }
    return false;
  }

 private:
  // The ids of a chain below `id` (the same type id, lower levels).
  std::vector<std::string> LowerOf(const std::string& id) const {
    std::vector<std::string> lower;
    for (const auto& [other, row] : kinds_) {
      if (row.value("MergeID", "") == "") continue;
      std::string next = other;
      for (int guard = 0; guard < 12 && !next.empty() && next != id; ++guard) next = MergeOf(next);
      if (next == id && other != id) lower.push_back(other);
    }
    return lower;
  }

  InteractiveGame& game_;
  std::map<std::string, json> kinds_;
  std::map<std::string, std::map<std::string, int>> tasks_;
};

TEST(NewGameEndToEndTest, ANewGameIsPlayedToLevelTwoAndResumesThereAfterARestart) {
  TempFolder dir;
  const std::vector<std::string> args = {
      "--headless",          "--data-dir", dir.Path().string(),    "--seed",   "11", "--clock",
      "2027-03-01 10:00:00", "--set",      "ads.test_policy=none", "--script", "-"};
  InteractiveGame game(args, dir / "game.log");
  game.Ask(
      "until found ConsentPopup 30\ntap ConsentPopup/Accept\nuntil scene Decoration 30\ngoto Merge\n"
      "until found TaskCanvas/TaskViewport/TaskContainer 30\nrun 1");
  Player player(game);
  ASSERT_EQ(player.State()["Level"], 1);
  // The guided opening holds the rest of the screen: follow it as a new player does,
  // by the hand's own cells and the button it points at.
  ASSERT_TRUE(game.AskOne("find Tutorial3_1_3/StateMachine/MergeFirstItems").value("active", false));
  game.Ask("drag BoardScreen/Board/ItemHolders/3_2 BoardScreen/Board/ItemHolders/3_4\nrun 2");
  ASSERT_TRUE(game.AskOne("find Tutorial3_1_3/StateMachine/TapProducer").value("active", false));
  game.Ask("tap BoardScreen/Board/ItemHolders/4_3\nrun 1\ntap BoardScreen/Board/ItemHolders/4_3\nrun 1");
  ASSERT_TRUE(game.AskOne("find Tutorial3_1_3/StateMachine/ServeFirstOrder").value("active", false));
  game.Ask("tap Tutorial3_1_3/StateMachine/ServeFirstOrder/BtnGo\nrun 2");
  EXPECT_FALSE(game.AskOne("find Tutorial3_1_3").value("found", true))
      << "serving the first order ends the opening";
  const json opened = player.State();
  ASSERT_EQ(opened["DoneTasks"].size(), 1u) << "the order the opening points at is served";
  int finished = 1, moves = 0;
  // Level 1 holds 13 orders; a few hundred moves are plenty for a player who never wastes one.
  while (moves++ < 600 && game.AskOne("find TaskCanvas/BtnFinishAll").value("active", false) == false) {
    if (!player.Step(finished)) {
      // The producer is resting: let its stock come back.
      game.Ask("clock +600\nrun 2");
    }
  }
  ASSERT_TRUE(game.AskOne("find TaskCanvas/BtnFinishAll").value("active", false))
      << "stuck after " << moves << " moves and " << finished
      << " orders; board and orders: " << player.State()["IIDOnBoard"].dump() << " "
      << game.AskOne("tree TaskCanvas/TaskViewport/TaskContainer").dump();
  EXPECT_EQ(finished, 13);
  game.Ask("tap TaskCanvas/BtnFinishAll\nrun 1");
  // Below level 5 the panel's level-up button is the one without the ad.
  const std::string button =
      game.AskOne("find PanelLevel/Panel/GOLevelUpNoAds/BtnLevelUp").value("active", false)
          ? "PanelLevel/Panel/GOLevelUpNoAds/BtnLevelUp"
          : "PanelLevel/Panel/GoLevelUp/BtnLevelUp";
  const auto levelUp = game.Ask("tap " + button + "\nuntil scene Decoration 30\nrun 6");
  for (const auto& line : levelUp) EXPECT_FALSE(line.contains("error")) << line.dump();
  const json levelled = player.State();
  EXPECT_EQ(levelled["Level"], 2);
  EXPECT_FALSE(levelled["CurrentTasks"].empty());
  EXPECT_EQ(levelled["CurrentTasks"][0].get<std::string>().rfind("0_2_", 0), 0u);
  // The first level-up tells its story at once; the player skips it.
  const std::string skip = "TutorialStory_2/StateMachine/Page1/BtnSkip";
  EXPECT_TRUE(game.AskOne("find " + skip).value("active", false));
  game.Ask("tap " + skip + "\nrun 1");
  // The top bar's level button opens the level panel with the new level's progress.
  EXPECT_TRUE(
      game.Ask("tap UIController/TopBar/BtnLevel\nrun 1\nfind PanelLevel").back().value("active", false));
  game.Ask("restart\nuntil scene Decoration 30\nrun 2");
  const json resumed = player.State();
  EXPECT_EQ(resumed["Level"], 2);
  EXPECT_EQ(resumed["CurrentTasks"], levelled["CurrentTasks"]);
  // Every tutorial met on the way is on record exactly once.
  std::map<std::string, int> seen;
  for (const auto& id : resumed["Tutorials"]) seen[id.get<std::string>()] += 1;
  EXPECT_EQ(seen["10000000"], 1);
  EXPECT_EQ(seen["3_1_3"], 1);
  for (const auto& [id, count] : seen) EXPECT_EQ(count, 1) << id;
  EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
}  // namespace mk
