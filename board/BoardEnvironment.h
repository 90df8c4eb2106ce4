#pragma once

#include <string>
#include <vector>

#include "core/data/IngameItemData.h"
#include "core/data/ItemDataBase.h"
#include "core/data/TableRecords.h"
#include "core/messaging/Message.h"

namespace mk {

// Everything the board model needs from the rest of the game: the clock, the
// random source, the item table, currencies and energy, sounds, messages and
// the hooks of features built elsewhere (orders, live events, the hub). The
// game's environment reaches the data store and the services; tests give a
// seeded, clocked fake.
class BoardEnvironment {
 public:
  virtual ~BoardEnvironment() = default;

  // Seconds of the game's time base ("now" of the one-second clock).
  virtual double Now() = 0;
  // An integer from min included to max excluded.
  virtual int RandomInt(int min, int max) = 0;
  // A float from 0 to 1, both included.
  virtual float RandomValue() = 0;

  virtual const ItemDataBase* GetItemDataBase(const std::string& id) = 0;
  virtual const DoubleBubbleConfig& BubbleConfig() = 0;

  // Energy: a tap tests the balance and spends one point.
  virtual int Energy() = 0;
  virtual bool IsUnlimitedEnergy() = 0;
  virtual void SpendEnergy() = 0;
  virtual void AddEnergy(int amount) = 0;
  virtual void AddUnlimitedEnergy(int minutes) = 0;
  virtual int Gold() = 0;
  virtual void SetGold(int value) = 0;
  virtual int Gem() = 0;
  virtual void SetGem(int value) = 0;
  virtual int PlayerLevel() = 0;
  virtual bool CanDropBubble() = 0;
  virtual void Save() = 0;

  virtual bool IsDoneTutorial(const std::string& id) = 0;
  virtual void PlaySound(const std::string& name) = 0;
  virtual void Send(const Message& message) = 0;

  // The ids of bubbles on the board that may appear once at a time.
  virtual bool IsContainInListBubbleID(const std::string& id) = 0;
  virtual void AddListBubbleID(const std::string& id) = 0;
  virtual void RemoveListBubbleID(const std::string& id) = 0;
  virtual void ClearListBubbleID() = 0;

  // The opening chest's instance id, or "".
  virtual std::string CurrentUnlockChest() = 0;
  virtual void SetCurrentUnlockChest(const std::string& instanceId) = 0;

  // Orders: whether a current order's condition names the item.
  virtual bool TaskConditionContainItem(const std::string& itemId) = 0;
  virtual bool DailyTaskConditionContainItem(const std::string& itemId) = 0;
  // Whether the main orders need this chain for the bubble bonus.
  virtual bool MainTaskRequiresTypeForBubble(int itemTypeId) = 0;
  virtual std::vector<int> GetListLinkedItemTypeID(int itemTypeId) = 0;

  // Live events.
  // Tickets the merge-ticket pass can still take before its last level's
  // requirement; 0 while the pass does not show or is not introduced.
  virtual int PassTicketRoom() = 0;
  virtual void AddPassTickets(int tickets) = 0;
  virtual void OnRankItemMerged(const IngameItemData& dragged, const IngameItemData& target,
                                IngameItemData& result, const ItemDataBase* kind) = 0;
  virtual void MarkRankItem(IngameItemData& record, const ItemDataBase* kind) = 0;
  // The merge event's ticket chance in percent, or -1 while it does not show.
  virtual int MergeEventTicketChance() = 0;
  virtual int MergeEventTapCount() = 0;
  virtual void SetMergeEventTapCount(int taps) = 0;
  virtual void AddMergeEventTicket() = 0;
  // The small board: the event's drops for a merge result level ("Key" an
  // item id, "Value" a count), and the result level that may raise the track.
  virtual std::vector<KeyValue> MiniDropRewards(int /*level*/) { return {}; }
  virtual void OnMiniMergeLevel(int /*level*/) {}

  // The hub and the selected-item bar.
  virtual void ShowBuyEnergy() = 0;
  // A tapped producer could not drop and no energy producer has drops left.
  virtual void ShowOfferHourglass() {}
  virtual void OnShowInfo(const IngameItemData* record) = 0;
  virtual void OnDiscovered(const std::string& itemId, int level) = 0;
  virtual void OnMergeMission() = 0;
  virtual void OnTimeSkipUsed() = 0;
  // A producer ran empty or refilled: the producer-ready notice is planned again.
  virtual void OnProducerChargeChanged() = 0;
};

}  // namespace mk
