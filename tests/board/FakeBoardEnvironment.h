/*
 * Runs the board model without the game around it. The environment answers from public fields and
 * counts or records what the model asks of it, while the fixture owns the lists that the model
 * works on. A test sets the fields, places records, calls the model and then reads lists and
 * counters back. Both sides see the same data, so a change made directly in a list is visible to
 * the model at once.
 */
#pragma once

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "board/BoardEnvironment.h"
#include "board/BoardModel.h"

namespace mk::test {

// A board environment with its own item table, clock and random source:
// scripted draws first, then a seeded generator.
class FakeBoardEnvironment final : public BoardEnvironment {
 public:
  // Time stands still until a test moves it. The high start leaves room for stamps that lie in the
  // past, such as now - 3500.
  double now = 1'000'000;
  std::deque<int> draws;  // answers of RandomInt, in order
  std::mt19937 rng{7};
  std::map<std::string, ItemDataBase> items;
  DoubleBubbleConfig bubbles;
  int energy = 100, gold = 0, gem = 0, level = 1, saves = 0;
  bool unlimited = false, bubblesOpen = false;
  std::vector<std::string> tutorials, sounds, bubbleList, wantedByOrders;
  std::string unlockChest;
  int passRoom = 0, passTickets = 0, mergeChance = -1, mergeTaps = 0, mergeTickets = 0, buyEnergyShown = 0;
  std::vector<int> timeSkips;

  double Now() override { return now; }
  int RandomInt(int min, int max) override {
    // A scripted answer is returned as it is, without a check against min and max, so a test must
    // queue values that suit the calls in their order. With {10, 4} the first call gets 10 and the
    // second 4.
    if (!draws.empty()) {
      const int v = draws.front();
      draws.pop_front();
      return v;
    }
    // The upper bound is excluded: (0, 3) gives 0, 1 or 2. An empty range returns min, since the
    // distribution needs its lower bound not to exceed the upper one.
    return max <= min ? min : std::uniform_int_distribution<int>(min, max - 1)(rng);
  }
  // Takes no scripted draw but uses the same generator, so a call here shifts the later unscripted
  // results of RandomInt.
  float RandomValue() override { return std::uniform_real_distribution<float>(0.f, 1.f)(rng); }
  const ItemDataBase* GetItemDataBase(const std::string& id) override {
    auto it = items.find(id);
    // Null stands for an unknown id. The address stays good while other items are added, because a
    // map does not move its entries.
    return it == items.end() ? nullptr : &it->second;
  }
  const DoubleBubbleConfig& BubbleConfig() override { return bubbles; }
  int Energy() override { return energy; }
  bool IsUnlimitedEnergy() override { return unlimited; }
  void SpendEnergy() override {
    if (!unlimited) --energy;
  }
  void AddEnergy(int amount) override { energy += amount; }
  // The duration is ignored: energy stays unlimited until the test clears the flag itself.
  void AddUnlimitedEnergy(int) override { unlimited = true; }
  int Gold() override { return gold; }
  void SetGold(int v) override { gold = v; }
  int Gem() override { return gem; }
  void SetGem(int v) override { gem = v; }
  int PlayerLevel() override { return level; }
  bool CanDropBubble() override { return bubblesOpen; }
  void Save() override { ++saves; }
  bool IsDoneTutorial(const std::string& id) override {
    return std::find(tutorials.begin(), tutorials.end(), id) != tutorials.end();
  }
  void PlaySound(const std::string& name) override { sounds.push_back(name); }
  void Send(const Message&) override {}
  bool IsContainInListBubbleID(const std::string& id) override {
    return std::find(bubbleList.begin(), bubbleList.end(), id) != bubbleList.end();
  }
  void AddListBubbleID(const std::string& id) override { bubbleList.push_back(id); }
  void RemoveListBubbleID(const std::string& id) override {
    // Takes out the first match alone, so an id that was added twice needs two removals; an
    // unknown id changes nothing.
    if (auto it = std::find(bubbleList.begin(), bubbleList.end(), id); it != bubbleList.end())
      bubbleList.erase(it);
  }
  void ClearListBubbleID() override { bubbleList.clear(); }
  std::string CurrentUnlockChest() override { return unlockChest; }
  void SetCurrentUnlockChest(const std::string& id) override { unlockChest = id; }
  bool TaskConditionContainItem(const std::string& id) override {
    return std::find(wantedByOrders.begin(), wantedByOrders.end(), id) != wantedByOrders.end();
  }
  // The daily task, main task and linked type questions get fixed empty answers, which leaves
  // wantedByOrders as the way to mark an item as wanted.
  bool DailyTaskConditionContainItem(const std::string&) override { return false; }
  bool MainTaskRequiresTypeForBubble(int) override { return false; }
  std::vector<int> GetListLinkedItemTypeID(int) override { return {}; }
  int PassTicketRoom() override { return passRoom; }
  void AddPassTickets(int t) override { passTickets += t; }
  void OnRankItemMerged(const IngameItemData&, const IngameItemData&, IngameItemData&,
                        const ItemDataBase*) override {}
  void MarkRankItem(IngameItemData&, const ItemDataBase*) override {}
  int MergeEventTicketChance() override { return mergeChance; }
  int MergeEventTapCount() override { return mergeTaps; }
  void SetMergeEventTapCount(int taps) override { mergeTaps = taps; }
  void AddMergeEventTicket() override { ++mergeTickets; }
  std::map<int, std::vector<KeyValue>> miniDrops;
  std::vector<int> miniMergeLevels;
  std::vector<KeyValue> MiniDropRewards(int level) override {
    auto it = miniDrops.find(level);
    // A level without an entry gives no rewards.
    return it == miniDrops.end() ? std::vector<KeyValue>{} : it->second;
  }
  void OnMiniMergeLevel(int level) override { miniMergeLevels.push_back(level); }
  void ShowBuyEnergy() override { ++buyEnergyShown; }
  void ShowOfferHourglass() override { ++hourglassOffers; }
  int hourglassOffers = 0;
  void OnShowInfo(const IngameItemData*) override {}
  void OnDiscovered(const std::string&, int) override {}
  void OnMergeMission() override {}
  // One element is added per use, so the list's size is the number of skips.
  void OnTimeSkipUsed() override { timeSkips.push_back(1); }
  void OnProducerChargeChanged() override { ++chargeChanges; }
  int chargeChanges = 0;

  ItemDataBase& Item(const std::string& id, int type, int typeId, int level, std::string mergeId) {
    // Creates the entry or reuses it. A second call with the same id overwrites these five fields
    // and keeps the others. The returned reference outlives later calls, and the fixture below
    // relies on that.
    ItemDataBase& k = items[id];
    k.ID = id;
    k.ItemType = type;
    k.ItemTypeID = typeId;
    k.ItemLevel = level;
    k.MergeID = std::move(mergeId);
    return k;
  }
};

// A board with its own lists over a fake environment, with a small item table.
struct BoardFixture {
  std::vector<IngameItemData> board, queue, inventory;
  std::vector<KeyValue> unlocked;
  std::vector<InitItemIDs> firstDrops;
  FakeBoardEnvironment env;
  // Declared last because it is built from the members above, and members are constructed in the
  // order of their declaration.
  BoardModel model;

  explicit BoardFixture(BoardParams params = BoardParams::Main())
      : model(params, BoardLists{&board, &queue, &inventory, &unlocked, &firstDrops}, env) {
    // A merge chain is linked by the last argument: "2_1_1" leads to "2_1_2" and that to "2_1_3",
    // whose "0" names no item in this table and so ends the chain.
    env.Item("2_1_1", 1, 2, 1, "2_1_2");
    env.Item("2_1_2", 1, 2, 2, "2_1_3");
    env.Item("2_1_3", 1, 2, 3, "0");
    env.Item("2_1_6", 1, 2, 6, "2_1_7");
    env.Item("2_1_7", 1, 2, 7, "0");
    env.Item("204_1_6", 1, 204, 6, "204_1_7");
    env.Item("204_1_7", 1, 204, 7, "0");
    env.Item("3_1_1", 1, 3, 1, "3_1_2");
    env.Item("3_1_2", 1, 3, 2, "0");
    auto& energy = env.Item("1_2_4", 2, 1, 4, "1_2_5");
    // Two equal weights of 50 make both drops equally likely. One refill brings 5 drops and takes
    // 600 seconds.
    energy.DropItem = {{"2_1_1", "50"}, {"3_1_1", "50"}};
    energy.DropItemPoint = {{"2_1_1", "4"}, {"3_1_1", "6"}};
    energy.NumberDropPerStack = 5;
    energy.MaxStack = 6;
    energy.StackRecharge = 600;
    auto& energy5 = env.Item("1_2_5", 2, 1, 5, "0");
    // Reads the first producer's tables through its reference, which adding "1_2_5" has not
    // disturbed.
    energy5.DropItem = energy.DropItem;
    energy5.DropItemPoint = energy.DropItemPoint;
    energy5.NumberDropPerStack = 6;
    energy5.MaxStack = 6;
    energy5.StackRecharge = 600;
    // Here a plain item of type 1 merges into an item of type 3 that has drops of its own.
    env.Item("50_1_1", 1, 50, 1, "50_3_1");
    auto& producer = env.Item("50_3_1", 3, 50, 1, "0");
    producer.DropItem = {{"2_1_1", "100"}};
    producer.DropItemPoint = {{"2_1_1", "9"}};
    producer.NumberDropPerStack = 2;
    producer.MaxStack = 4;
    auto& once = env.Item("201_7_1", 7, 201, 1, "0");
    once.DropItem = {{"2_1_1", "100"}};
    once.DropItemPoint = {{"2_1_1", "9"}};
    once.NumberDropPerStack = 1;
    once.MaxStack = 1;
    once.DropItemLastID = "999_999_999";
    auto& chest = env.Item("101_6_1", 6, 101, 1, "0");
    chest.DropItem = {{"2_1_1", "100"}};
    chest.DropItemPoint = {{"2_1_1", "9"}};
    chest.NumberDropPerStack = 2;
    chest.MaxStack = 1;
    chest.StackRecharge = 3600;
    chest.DropItemLastID = "999_999_999";
    auto& bare = env.Item("102_6_1", 6, 102, 1, "0");
    // The assignment copies the whole record, including the other chest's ID and ItemTypeID, so
    // both are set again below. Without that, the entry under "102_6_1" would call itself
    // "101_6_1".
    bare = chest;
    bare.ID = "102_6_1";
    bare.ItemTypeID = 102;
    bare.DropItemLastID = "";
    for (int level = 1; level <= 6; ++level) env.Item("204_4_" + std::to_string(level), 4, 204, level, "0");
    env.Item("204_4_9", 4, 204, 9, "0");
    env.Item("206_4_4", 4, 206, 4, "0");
    env.Item("205_4_1", 4, 205, 1, "0");
    env.Item("209_4_1", 4, 209, 1, "0");
    env.Item("300_1_1", 1, 300, 1, "0");
  }

  // Places a record directly, as a saved board would hold it.
  IngameItemData& Put(const std::string& id, Point p, ITEM_STATUS status = ITEM_STATUS::NONE) {
    IngameItemData r(id, p);
    r.ITEM_STATUS = status;
    board.push_back(r);
    return board.back();
  }
  // Fills every cell except `keep` with plain "3_1_2" items.
  void FillExcept(const std::vector<Point>& keep) {
    for (int i = 0; i < model.CellCount(); ++i) {
      const Point p = model.FromIndex(i);
      // Taken cells are skipped, so no cell gets a second item and earlier records stay as they
      // were. An empty `keep` fills the whole board.
      if (std::find(keep.begin(), keep.end(), p) == keep.end() && !model.At(p)) Put("3_1_2", p);
    }
  }
  IngameItemData* At(int x, int y) { return model.At({x, y}); }
};

}  // namespace mk::test
