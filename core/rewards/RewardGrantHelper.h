#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/data/KeyValue.h"

namespace mk {

// One reward of a list: a named key ("Coin", "Gem", "Energy", "MiniTicket",
// "KeyEndless", "UprgadeEnergy", "NewCustomer") or an item id.
struct RewardEntry {
  std::string id;
  int amount = 0;

  RewardEntry() = default;
  RewardEntry(std::string idIn, int amountIn) : id(std::move(idIn)), amount(amountIn) {}
  // Value read as an integer (throws for a value that is not a number).
  static RewardEntry FromKeyValue(const KeyValue& kv);
  static std::vector<RewardEntry> FromKeyValues(const std::vector<KeyValue>& list);
};

// How one call site grants its list; every field defaults to the common case.
struct RewardGrantOptions {
  enum class Kind { Table, IdText };
  enum class Values { Convert, ConvertWithUnlimited, Drop, EnergyOnly };
  enum class Refresh { Never, AtOnce, AfterEffect };
  enum class KeyAmount { EntryAmount, LastEntryOfList };
  enum class SaveMode { Save, None, SaveAndPost };
  enum class Announce { None, AtEnd, EachCurrencyAndEnd };

  static std::set<std::string> DefaultKeys() { return {"Coin", "Gem", "Energy"}; }
  static std::set<std::string> StoreKeys() { return {"Coin", "Gem", "Energy", "MiniTicket", "KeyEndless"}; }
  static std::set<std::string> PassPerks() { return {"UprgadeEnergy", "NewCustomer"}; }

  std::set<std::string> NamedKeys = DefaultKeys();
  std::set<std::string> IgnoredKeys;
  int AmountMultiplier = 1;
  bool CoinTimesLevel = false;
  bool EnergyAnnounces = true;
  Kind KindFrom = Kind::Table;
  Values ValueItems = Values::Convert;
  bool ValueEnergyAnnounces = false;
  Refresh RefreshQueue = Refresh::Never;
  KeyAmount KeyEndlessAmount = KeyAmount::EntryAmount;
  // Earn sources by name ("coin", "gem", "energy", "miniTicket", "keyEndless",
  // "uprgadeEnergy") for named keys, and by kind for converted value items.
  std::map<std::string, std::string> EarnLog;
  std::map<std::string, std::string> ValueItemEarnLog;
  SaveMode Save = SaveMode::Save;
  // Unlimited-energy items save at once; a caller that saves the whole grant
  // in one step (the store) turns this off so no half-granted list is saved.
  bool SaveAfterUnlimitedEnergy = true;
  Announce AnnounceData = Announce::None;
};

// Grants a reward list into the wallets, the event currencies and the board's
// incoming queue. Presenting it is the caller's part.
class RewardGrantHelper {
 public:
  // Items queued with RefreshQueue AfterEffect: the caller refreshes the queue
  // view when the item's fly effect lands.
  struct Result {
    int queuedItems = 0;
    bool queueRefreshPending = false;
  };
  static Result GrantRewards(const std::vector<RewardEntry>& entries, const RewardGrantOptions& options);
};

}  // namespace mk
