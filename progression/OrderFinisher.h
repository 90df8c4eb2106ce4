#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/data/TableRecords.h"

namespace mk {

// Finishing a customer order: the press of its finish button, the live-event
// credit, and the completion that takes the items and pays.
class OrderFinisher {
 public:
  // One finish button's press. The first Run starts the finish; later ones
  // are refused, and `complete` runs exactly once: when no interstitial is
  // ready, when it cannot be shown, or when it closes.
  class Press {
   public:
    bool Run(const GameTask& task, std::function<void()> complete);
    bool Pressed() const { return state_->pressed; }
    // Marks the press as taken without finishing (the developer finish).
    bool Claim() {
      if (state_->pressed) return false;
      state_->pressed = state_->completed = true;
      return true;
    }

   private:
    struct State {
      bool pressed = false;
      bool completed = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
  };

  // The completion: items off the board, the order done, its rewards paid,
  // the live-event credit and the daily "orders" mission, one save. False
  // (nothing changed) when the board no longer holds the items.
  static bool CompleteOrder(const GameTask& task);
  // A daily order's completion: its items off the board, the "orders"
  // mission, its rewards; no task list changes and no event credit. The
  // caller replaces the order and saves. False when the items are gone.
  static bool CompleteDailyOrder(const GameTask& task);
  // The developer finish: no items taken, no credit, no ad. Refused unless
  // the developer tools are allowed on this device.
  static bool FastFinishOrder(const GameTask& task);

  // Live-event credit: each line's item counts once.
  static int GetX(const std::string& itemId);
  static int GetTotalTicket(const GameTask& task);
  static void SetEventPass(const GameTask& task);
  static void SetEventRank(const GameTask& task);
  // The guide-funnel step of a finished order, empty when it has none.
  static std::string FunnelStep(const std::string& taskId);

 private:
  static void PayAndSave(const GameTask& task);
  static void GiveEventCredit(const GameTask& task);
};

}  // namespace mk
