#include "support/OrderPlayer.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>

using nlohmann::json;

namespace {

constexpr const char* kCards = "TaskCanvas/TaskViewport/TaskContainer";
constexpr const char* kQueue = "UIController/AniBotRight/Content/BtnInQueue/ItemInQueue";
constexpr const char* kButtons = "BoardScreen/InfoDetail/Buttons/";
constexpr std::size_t kCells = 63;
constexpr int kEnergyId = 3000000;

json Table(const std::filesystem::path& dir, const std::string& name) {
  std::ifstream in(dir / name);
  json table = json::parse(in);
  return table.is_array() ? table : table.begin().value();
}

// The line of a batch that carries `field` (null when none did).
json LineWith(const std::vector<json>& lines, const char* field) {
  for (const auto& line : lines) {
    if (line.is_object() && line.contains(field)) return line;
  }
  return json();
}

}  // namespace

OrderPlayer::OrderPlayer(InteractiveGame& game, const std::filesystem::path& contentDir) : game_(game) {
  for (const auto& row : Table(contentDir, "Item_Data.json")) kinds_[row["ID"]] = row;
  for (const auto& row : Table(contentDir, "task_data.json")) {
    std::map<std::string, int> needs;
    for (const auto& line : row["CompleteCondition"])
      needs[line["Key"]] += std::stoi(line["Value"].get<std::string>());
    tasks_[row["TaskID"]] = needs;
  }
}

json OrderPlayer::State() { return game_.AskOne("state")["data"]; }

std::vector<OrderPlayer::Item> OrderPlayer::Board(const json& data) const {
  std::vector<Item> items;
  for (const auto& r : data.value("IIDOnBoard", json::array()))
    items.push_back({r["ID"], r.value("InstanceID", ""), r["Point"]["X"], r["Point"]["Y"], r["ITEM_STATUS"],
                     r.value("CurrentItemCandrop", 0), r.value("UnlockStart", 0)});
  return items;
}

int OrderPlayer::Energy(const json& data) const {
  for (const auto& c : data.value("collectibles", json::array()))
    if (c.value("id", 0) == kEnergyId) return c.value("amount", 0);
  return 0;
}

std::string OrderPlayer::Cell(const Item& item) {
  return "BoardScreen/Board/ItemHolders/" + std::to_string(item.x) + "_" + std::to_string(item.y);
}

int OrderPlayer::KindOf(const std::string& id, const char* field) const {
  auto it = kinds_.find(id);
  return it == kinds_.end() ? 0 : it->second.value(field, 0);
}

bool OrderPlayer::Mergeable(const Item& item) const {
  auto it = kinds_.find(item.id);
  return item.status == 0 && it != kinds_.end() && !it->second.value("MergeID", "").empty();
}

bool OrderPlayer::IsProducer(const Item& item) const {
  auto it = kinds_.find(item.id);
  return item.status == 0 && it != kinds_.end() && !it->second["DropItem"].empty() &&
         it->second.value("MaxStack", 0) > 0 && it->second.value("ItemTypeID", 0) < 100;
}

std::string OrderPlayer::MergeOf(const std::string& id) const { return kinds_.at(id).value("MergeID", ""); }

std::vector<std::string> OrderPlayer::LowerOf(const std::string& id) const {
  std::vector<std::string> lower;
  for (const auto& [other, row] : kinds_) {
    if (row.value("MergeID", "") == "") continue;
    std::string next = other;
    for (int guard = 0; guard < 12 && !next.empty() && next != id; ++guard) next = MergeOf(next);
    if (next == id && other != id) lower.push_back(other);
  }
  return lower;
}

std::vector<int> OrderPlayer::DropChains(const std::string& id) const {
  std::vector<int> chains;
  auto it = kinds_.find(id);
  if (it == kinds_.end()) return chains;
  for (const auto& drop : it->second["DropItem"]) {
    const std::string key = drop["Key"];
    chains.push_back(std::stoi(key.substr(0, key.find('_'))));
  }
  return chains;
}

bool OrderPlayer::TapTwice(const Item& item) {
  last_ = "tap twice " + item.id + " at " + Cell(item);
  game_.Ask("tap " + Cell(item) + "\nrun 0.3\ntap " + Cell(item) + "\nrun 0.8");
  return true;
}

bool OrderPlayer::LevelDone() { return game_.AskOne("find TaskCanvas/BtnFinishAll").value("active", false); }

bool OrderPlayer::Step() {
  const auto lines = game_.Ask(std::string("popups\nstate\ntree ") + kCards);
  // A popup on top (a first discovery's reward, say) is taken and closed as a player would.
  const json popups = LineWith(lines, "popups");
  if (!popups.is_null() && !popups["popups"].empty()) {
    last_ = "escape " + popups["popups"].dump();
    game_.Ask("key escape\nrun 1");
    ++stats_.other;
    return true;
  }
  std::vector<std::pair<std::string, bool>> cards;
  const json tree = LineWith(lines, "children");
  for (const auto& card : tree.is_null() ? json::array() : tree["children"]) {
    if (!card.value("active", false)) continue;
    bool ready = false;
    for (const auto& child : card.value("children", json::array())) {
      if (child.value("name", "") == "BtnFinish") ready = child.value("active", false);
    }
    cards.emplace_back(card.value("name", ""), ready);
  }
  for (const auto& [task, ready] : cards) {
    if (ready && unserved_[task] < 3) {
      last_ = "serve " + task;
      game_.Ask(std::string("tap ") + kCards + "/" + task + "/BtnFinish\nrun 2");
      // A card whose finish button keeps leading nowhere is left alone from then on.
      if (game_.AskOne(std::string("find ") + kCards + "/" + task + "/BtnFinish").value("active", false))
        ++unserved_[task];
      else
        ++stats_.orders;
      return true;
    }
  }
  const json state = LineWith(lines, "data");
  if (state.is_null()) return false;
  const json& data = state["data"];
  const auto board = Board(data);
  const std::size_t before = board.size();
  // What waits in the queue comes onto the board while there is room.
  if (!data.value("ListItemInQueue", json::array()).empty() && before < kCells - 4) {
    last_ = "take from the queue";
    game_.Ask(std::string("tap ") + kQueue + "\nrun 1");
    if (Board(State()).size() > before) {
      ++stats_.other;
      return true;
    }
  }
  // What the active orders still miss, and the items they hold on to.
  std::map<std::string, int> wanted;
  for (const auto& [task, ready] : cards) {
    for (const auto& [id, count] : tasks_[task]) wanted[id] += count;
  }
  std::map<std::string, int> held;
  for (const auto& item : board) held[item.id] += item.status == 0;
  std::set<std::string> goals;  // ids whose merges lead to a missing item
  std::set<int> goalChains;     // the chains of the missing items
  for (const auto& [id, count] : wanted) {
    if (held[id] >= count) continue;
    goalChains.insert(KindOf(id, "ItemTypeID"));
    for (std::string lower : LowerOf(id)) goals.insert(lower);
  }
  // A chain no machine on the board makes asks for the machine that does: the
  // chain whose upper levels drop it (the teapot grows from the dish cabinet's cups).
  for (const int chain : std::set<int>(goalChains)) {
    bool made = false;
    for (const auto& item : board)
      if (IsProducer(item)) {
        const auto drops = DropChains(item.id);
        made = made || std::find(drops.begin(), drops.end(), chain) != drops.end();
      }
    if (made) continue;
    for (const auto& [id, row] : kinds_) {
      const auto drops = DropChains(id);
      if (row.value("ItemType", 0) == 2 && std::find(drops.begin(), drops.end(), chain) != drops.end())
        goalChains.insert(row.value("ItemTypeID", 0));
    }
  }
  // Chains whose upper levels are machines: their parts and machines always merge up.
  std::set<int> machineChains;
  for (const auto& [id, row] : kinds_)
    if (row.value("ItemType", 0) == 2 && row.value("ItemTypeID", 0) < 100)
      machineChains.insert(row.value("ItemTypeID", 0));
  // The highest useful pair first: it gets closest to an order.
  std::optional<std::pair<Item, Item>> best;
  int bestLevel = -1;
  std::map<std::string, std::vector<Item>> byId;
  for (const auto& item : board) {
    if (Mergeable(item)) byId[item.id].push_back(item);
  }
  for (const auto& [id, items] : byId) {
    const int type = KindOf(id, "ItemType");
    if (type == 4 || type == 6 || type == 7) continue;  // used or opened instead
    const int spare = static_cast<int>(items.size()) - std::max(0, std::min(wanted[id], held[id]));
    const bool machine = machineChains.contains(KindOf(id, "ItemTypeID"));
    const bool useful = goals.contains(id) || machine;
    const bool crowded = before >= 56 && !IsProducer(items[0]);
    if (spare < 2 || !(useful || crowded)) continue;
    const int level = KindOf(id, "ItemLevel") + (machine ? 20 : 0);
    if (level > bestLevel) {
      bestLevel = level;
      best = std::make_pair(items[0], items[1]);
    }
  }
  // A cobwebbed find is freed by merging its twin into it: a cell comes back.
  if (!best) {
    for (const auto& item : board) {
      auto twins = byId.find(item.id);
      if (item.status != 2 || twins == byId.end() || KindOf(item.id, "ItemType") != 1) continue;
      const int spare =
          static_cast<int>(twins->second.size()) - std::max(0, std::min(wanted[item.id], held[item.id]));
      if (spare < 1) continue;
      best = std::make_pair(twins->second[0], item);
      break;
    }
  }
  if (best) {
    last_ = "merge " + best->first.id;
    game_.Ask("drag " + Cell(best->first) + " " + Cell(best->second) + "\nrun 0.6");
    ++stats_.merges;
    return true;
  }
  const int energy = Energy(data);
  const bool unlimited = data.value("unlimitedEnergyTime", 0) > 0;
  bool producerResting = false, chestOpening = false;
  for (const auto& item : board) {
    if (IsProducer(item) && item.drops <= 0) producerResting = true;
    if (KindOf(item.id, "ItemType") == 6 && item.chest == 1) chestOpening = true;
  }
  // Value items are used; energy and time skips when they help.
  for (const auto& item : board) {
    if (item.status != 0 || KindOf(item.id, "ItemType") != 4) continue;
    const int chain = KindOf(item.id, "ItemTypeID");
    if (chain == 202 && energy > 60 && before < kCells - 4) continue;
    if (chain == 209 && !producerResting && !chestOpening) continue;
    TapTwice(item);
    if (Board(State()).size() < before) {
      ++stats_.other;
      return true;
    }
  }
  // Boxes drop for free; an open chest drops its surprises; a closed one starts opening.
  for (const auto& item : board) {
    if (item.status != 0 || before >= kCells - 1) continue;
    const int type = KindOf(item.id, "ItemType");
    if ((type == 7 && item.drops > 0) || (type == 6 && item.chest == 2 && item.drops > 0)) {
      TapTwice(item);
      if (Board(State()).size() != before) {
        ++stats_.other;
        return true;
      }
    }
    if (type == 6 && item.chest == 0 && !chestOpening) {
      last_ = "open " + item.id;
      game_.Ask("tap " + Cell(item) + "\nrun 0.3\ntap " + kButtons + "BtnOpenChest\nrun 0.5");
      for (const auto& now : Board(State()))
        if (now.instance == item.instance && now.chest != 0) {
          ++stats_.other;
          return true;
        }
    }
  }
  // A full board with nothing to merge: sell the least useful plain item.
  if (before >= kCells - 2 && data.value("Level", 1) >= 5) {
    const Item* pick = nullptr;
    for (const auto& item : board) {
      if (item.status != 0 || KindOf(item.id, "ItemType") != 1 || wanted.contains(item.id) ||
          machineChains.contains(KindOf(item.id, "ItemTypeID")) || unsellable_.contains(item.instance))
        continue;
      // What no order leads to goes first.
      const bool junk = !goals.contains(item.id);
      if (!pick || junk > !goals.contains(pick->id) ||
          (junk == !goals.contains(pick->id) && KindOf(item.id, "ItemLevel") < KindOf(pick->id, "ItemLevel")))
        pick = &item;
    }
    if (pick) {
      last_ = "sell " + pick->id;
      game_.Ask("tap " + Cell(*pick) + "\nrun 0.3\ntap " + kButtons + "BtnSell2\nrun 0.5");
      ++stats_.other;
      if (Board(State()).size() < before) return true;
      unsellable_.insert(pick->instance);  // some items have no sell button
      return true;
    }
  }
  // The producer that makes a missing chain, the highest first.
  if ((energy >= 1 || unlimited) && before < kCells) {
    // The saved stock is only brought up to date by a tap, so a resting producer is tried last.
    const Item* pick = nullptr;
    auto better = [&](const Item& a, const Item* b) {
      if (!b) return true;
      if ((a.drops > 0) != (b->drops > 0)) return a.drops > 0;
      return KindOf(a.id, "ItemLevel") > KindOf(b->id, "ItemLevel");
    };
    for (const auto& item : board) {
      if (!IsProducer(item)) continue;
      const auto chains = DropChains(item.id);
      const bool helps =
          std::any_of(chains.begin(), chains.end(), [&](int c) { return goalChains.contains(c); });
      if (helps && better(item, pick)) pick = &item;
    }
    if (pick) {
      TapTwice(*pick);
      ++stats_.taps;
      // A producer out of stock drops nothing until it recharges.
      return Board(State()).size() > before;
    }
  }
  return false;
}
