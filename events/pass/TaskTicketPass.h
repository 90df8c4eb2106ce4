#pragma once

#include <functional>
#include <string>
#include <vector>

namespace mk {

// The task-ticket pass: a one-time lifetime started at its first show; orders
// earn tickets (up to 254), levels follow the total, a free and a VIP track.
class TaskTicketPass {
 public:
  static constexpr int kLevels = 30;
  static constexpr int kTicketCap = 254;
  static constexpr const char* kGoldProduct = "com.marigold.kitchen.goldpass";
  enum Track { Free = 0, Vip = 1 };

  static std::vector<int> Requirements();
  static int Tickets();
  static int Level();

  // "ep_after_open" is 1 and the lifetime has not run out; a lifetime found
  // over is ended here ("ep_after_open" = 2).
  static bool IsRunning();
  // The lifetime's end on the time base ("ep_time_stamp" + the lifetime).
  static double EndTime();
  static void SetPackLifeTimeAndTimeStamp();
  // The first show: starts the lifetime once, when the window, level and
  // switches allow; true when it started now.
  static bool TryFirstShow();

  // Tickets of a finished order: capped at 254, levels raised below the new
  // level (and level 30 at the cap).
  static void AddOrderTickets(int tickets);
  static bool AddDeveloperTickets(int amount);

  static int Status(Track track, int level);
  static bool Owned(Track track);
  static bool Claim(Track track, int level);
  // At load: marks claimed a cell whose goods were saved before a stop.
  static void SettleClaims();
  static bool HasClaimable();
  static void RecordPurchase(const std::string& productId);
  static bool CanBuy();

  static std::function<void()>& OnChanged();
};

}  // namespace mk
