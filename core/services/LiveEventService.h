#pragma once

#include <string>

#include "core/services/Service.h"

namespace mk {

// What core and the shop need of the live events (the passes, the endless
// offer, the rank, daily-reward, merge and spin events; owned by events).
class LiveEventService {
 public:
  static constexpr const char* kServiceName = "LiveEventService (events)";
  virtual ~LiveEventService() = default;

  // Every event table holder reads its table, in the data load's order.
  virtual void LoadEventTables() = 0;
  // Preferences of the task-ticket pass that core and the shop read: 1 once
  // its pack is bought; 2 once the paid reward of a row (from 0) is claimed.
  static constexpr const char* kBuyPackKey = "ep_BuyPack";
  static std::string VipItemStatusKey(int row) { return "vip_item_status_" + std::to_string(row); }

  // EventPassController.CanDisPlayPackAfterOpen (the task-ticket pass).
  virtual bool CanDisPlayPackAfterOpen() = 0;
  // DataWrapperPassEvent.IsBuyPackSuper and NewEventPassController.CanDisplayEventPass (the merge-ticket pass).
  virtual bool IsBuyPackSuper() = 0;
  virtual bool CanDisplayEventPass() = 0;
  // DataWrapperMergeEvent.Ticket: the merge event's ticket balance.
  virtual int MergeTicket() = 0;
  virtual void SetMergeTicket(int value) = 0;
  // DataWrapperEventEndless.KeySpecial: the endless offer's keys.
  virtual int KeySpecial() = 0;
  virtual void SetKeySpecial(int value) = 0;
};

}  // namespace mk
