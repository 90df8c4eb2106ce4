/*
 * Declares the bridge through which board code reaches the rest of the running game. The board
 * works against BoardEnvironment and never needs to know which store, timer or service answers.
 * One object serves one board: the flag given at construction decides where board-specific calls
 * go, and the object holds no other state.
 */
#pragma once

#include "board/BoardEnvironment.h"

namespace mk {

// The board's environment in the running game: the data store, the clock,
// audio, the bus and the live-event services. `mini` picks the 5-by-5
// board's bubble list.
class GameBoardEnvironment final : public BoardEnvironment {
 public:
  // Defaults to the main board. Explicit, so a bare bool cannot turn into an environment by
  // accident.
  explicit GameBoardEnvironment(bool mini = false) : mini_(mini) {}

  // Unix time in seconds, as a double. Item and bubble timestamps are compared with it, so they
  // should come from the same environment.
  double Now() override;
  int RandomInt(int min, int max) override;
  float RandomValue() override;
  const ItemDataBase* GetItemDataBase(const std::string& id) override;
  const DoubleBubbleConfig& BubbleConfig() override;
  int Energy() override;
  bool IsUnlimitedEnergy() override;
  void SpendEnergy() override;
  void AddEnergy(int amount) override;
  void AddUnlimitedEnergy(int minutes) override;
  int Gold() override;
  void SetGold(int value) override;
  int Gem() override;
  void SetGem(int value) override;
  int PlayerLevel() override;
  bool CanDropBubble() override;
  void Save() override;
  bool IsDoneTutorial(const std::string& id) override;
  void PlaySound(const std::string& name) override;
  void Send(const Message& message) override;
  bool IsContainInListBubbleID(const std::string& id) override;
  void AddListBubbleID(const std::string& id) override;
  void RemoveListBubbleID(const std::string& id) override;
  void ClearListBubbleID() override;
  std::string CurrentUnlockChest() override;
  void SetCurrentUnlockChest(const std::string& instanceId) override;
  bool TaskConditionContainItem(const std::string& itemId) override;
  bool DailyTaskConditionContainItem(const std::string& itemId) override;
  bool MainTaskRequiresTypeForBubble(int itemTypeId) override;
  std::vector<int> GetListLinkedItemTypeID(int itemTypeId) override;
  // How many more pass tickets may be handed out; zero also stands for a board or player that gets
  // none.
  int PassTicketRoom() override;
  void AddPassTickets(int tickets) override;
  void OnRankItemMerged(const IngameItemData& dragged, const IngameItemData& target, IngameItemData& result,
                        const ItemDataBase* kind) override;
  void MarkRankItem(IngameItemData& record, const ItemDataBase* kind) override;
  int MergeEventTicketChance() override;
  int MergeEventTapCount() override;
  void SetMergeEventTapCount(int taps) override;
  void AddMergeEventTicket() override;
  std::vector<KeyValue> MiniDropRewards(int level) override;
  void OnMiniMergeLevel(int level) override;
  void ShowBuyEnergy() override;
  void ShowOfferHourglass() override;
  // The record is passed on as it is, for the small board to the event service and for the main
  // board to the hub.
  void OnShowInfo(const IngameItemData* record) override;
  void OnDiscovered(const std::string& itemId, int level) override;
  void OnMergeMission() override;
  void OnTimeSkipUsed() override;
  void OnProducerChargeChanged() override;

 private:
  // Set once by the constructor and never changed, so a board cannot switch lists or clocks
  // halfway through.
  bool mini_ = false;
};

}  // namespace mk
