#pragma once

#include <string>

#include "core/data/Point.h"
#include "core/services/Service.h"

namespace mk {
struct IngameItemData;
}

namespace mk {

// What core and the shop need of the live events (the passes, the endless
// offer, the rank, daily-reward, merge and spin events; owned by events).
class LiveEventService {
 public:
  static constexpr const char* kServiceName = "LiveEventService (events)";
  virtual ~LiveEventService() = default;

  // Every event table holder reads its table, in the data load's order.
  virtual void LoadEventTables() = 0;
  // After the save is read: completes the reward claims a stop cut short
  // between their grant and their progress (each is paid once).
  virtual void SettleClaims() = 0;
  // The task-ticket pass as core and the shop read it: its pack is bought; the
  // paid reward of a row (from 0) is claimed.
  virtual bool TaskPassPackBought() = 0;
  virtual bool TaskPassVipClaimed(int row) = 0;

  // EventPassController.CanDisPlayPackAfterOpen (the task-ticket pass).
  virtual bool CanDisPlayPackAfterOpen() = 0;
  // DataWrapperPassEvent.IsBuyPackSuper and NewEventPassController.CanDisplayEventPass (the merge-ticket
  // pass).
  virtual bool IsBuyPackSuper() = 0;
  virtual bool CanDisplayEventPass() = 0;
  // DataWrapperMergeEvent.Ticket: the merge event's ticket balance.
  virtual int MergeTicket() = 0;
  virtual void SetMergeTicket(int value) = 0;
  // DataWrapperEventEndless.KeySpecial: the endless offer's keys.
  virtual int KeySpecial() = 0;
  virtual void SetKeySpecial(int value) = 0;
};

// What the merge board asks of the live events: the merge-ticket pass's
// tickets, the rank event's ticket marks and merge scores, the merge event's
// tickets and its small board. The events sit above the board, so they
// register this at boot.
class BoardEventService {
 public:
  static constexpr const char* kServiceName = "BoardEventService (events)";
  virtual ~BoardEventService() = default;

  // Tickets the merge-ticket pass still takes (0 while it takes none).
  virtual int PassTicketRoom() = 0;
  virtual void AddPassTickets(int tickets) = 0;
  // The rank event's score for a merge of these two items (0 when they carry no ticket).
  virtual int RankMergeScore(const IngameItemData& dragged, const IngameItemData& target) = 0;
  virtual bool IsRankActive() = 0;
  // Whether a new item of this type carries a rank ticket, for a roll in [0, 1).
  virtual bool RollRankTicket(int itemTypeId, float roll) = 0;
  // The merge event's ticket chance per producer tap, -1 while the event is not shown.
  virtual int MergeEventTicketChance() = 0;
  virtual int MergeEventTapCount() = 0;
  virtual void SetMergeEventTapCount(int taps) = 0;
  virtual void AddMergeEventTicket() = 0;
  // The small board's selection (null: none) and a merge reaching `level` there.
  virtual void OnMiniSelect(const IngameItemData* record) = 0;
  virtual void OnMiniMergeLevel(int level) = 0;
  // The rank event's score rose by a merge of ticketed items on `cell`: its button's earn effect.
  virtual void OnRankScoreGained(int amount, Point cell) = 0;
};

}  // namespace mk
