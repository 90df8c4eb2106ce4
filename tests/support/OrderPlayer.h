#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/InteractiveGame.h"

// A scripted player that plays the merge board by the orders through the
// script driver, as a player would: it serves ready orders, takes what waits
// in the queue, merges toward what the orders miss (and machine parts into
// machines), opens boxes and chests, uses value items and taps the producer
// that makes what is missing. It reads the item and task tables from the
// content folder the game plays.
class OrderPlayer {
 public:
  struct Item {
    std::string id;
    std::string instance;
    int x = 0, y = 0;
    int status = 0;
    int drops = 0;
    int chest = 0;  // chests: 0 closed, 1 opening, 2 open
  };
  struct Stats {
    int merges = 0, taps = 0, orders = 0, other = 0;
    int Moves() const { return merges + taps + orders + other; }
  };

  OrderPlayer(InteractiveGame& game, const std::filesystem::path& contentDir);

  nlohmann::json State();
  std::vector<Item> Board(const nlohmann::json& data) const;
  static std::string Cell(const Item& item);

  // One move: close a popup, serve a ready order, else merge toward what the
  // orders miss, else open, use or tap what helps. False when nothing could
  // be done (the player has to wait).
  bool Step();
  // Whether the level's orders are all served (the finish-all button shows).
  bool LevelDone();
  const Stats& stats() const { return stats_; }
  // After a restart: the cards whose finish led nowhere are tried again.
  void Forget() { unserved_.clear(); }
  // What the last move did, for a trace.
  const std::string& last() const { return last_; }
  int Energy(const nlohmann::json& data) const;

 private:
  bool Mergeable(const Item& item) const;
  bool IsProducer(const Item& item) const;
  int KindOf(const std::string& id, const char* field) const;
  std::string MergeOf(const std::string& id) const;
  // The ids of a chain below `id` (the same chain, lower levels).
  std::vector<std::string> LowerOf(const std::string& id) const;
  // The product chains a producer drops.
  std::vector<int> DropChains(const std::string& id) const;
  bool TapTwice(const Item& item);

  InteractiveGame& game_;
  std::map<std::string, nlohmann::json> kinds_;
  std::map<std::string, std::map<std::string, int>> tasks_;
  Stats stats_;
  std::string last_;
  std::map<std::string, int> unserved_;
  std::set<std::string> unsellable_;
};
