/*
 * Pays a list of rewards into the wallets, the event currencies and the board's incoming queue.
 * Each entry is first tested as an ignored key, then as a named key, and otherwise treated as an
 * item id, whose copies are converted, dropped or queued one by one. The options decide each of
 * these choices. Saving and the closing announcement come after the whole list, though unlimited
 * energy can save earlier and coins and gems can announce earlier.
 */
#include "core/rewards/RewardGrantHelper.h"

#include "core/config/FirebaseServiceController.h"
#include "core/data/IngameItemData.h"
#include "core/messaging/MessageManager.h"
#include "core/registry/ResourceHelper.h"
#include "core/services/BoardServices.h"
#include "core/services/LiveEventService.h"
#include "core/store/DataController.h"
#include "platform/Log.h"

namespace mk {

RewardEntry RewardEntry::FromKeyValue(const KeyValue& kv) { return RewardEntry(kv.Key, kv.GetValueToInt()); }

std::vector<RewardEntry> RewardEntry::FromKeyValues(const std::vector<KeyValue>& list) {
  std::vector<RewardEntry> entries;
  entries.reserve(list.size());
  for (const auto& kv : list) entries.push_back(FromKeyValue(kv));
  return entries;
}

namespace {

using Options = RewardGrantOptions;

void Announce() {
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::OnDataChange));
}

// Logs only names the call site gave a source for, so an empty map turns earn records off.
void Earn(const std::map<std::string, std::string>& log, const std::string& name, int amount) {
  auto it = log.find(name);
  if (it != log.end()) FirebaseServiceController::Instance()->LogEarn(name, amount, it->second);
}

// The earn-record name of a named key.
std::string EarnName(const std::string& key) {
  if (key == "Coin") return "coin";
  if (key == "Gem") return "gem";
  if (key == "Energy") return "energy";
  if (key == "MiniTicket") return "miniTicket";
  if (key == "KeyEndless") return "keyEndless";
  if (key == "UprgadeEnergy") return "uprgadeEnergy";
  return key;
}

struct ItemKind {
  int typeId = 0;
  int level = 0;
};

// IdText reads the type before the first underscore and the level after the second, without
// needing a table row: "5_0_3" is type 5, level 3, and the middle part is ignored.
std::optional<ItemKind> KindOf(DataController& data, const std::string& id, Options::Kind from) {
  if (from == Options::Kind::Table) {
    const auto* row = data.GetItemDataBase(id);
    if (!row) return std::nullopt;
    return ItemKind{row->ItemTypeID, row->ItemLevel};
  }
  const auto first = id.find('_');
  const auto second = first == std::string::npos ? std::string::npos : id.find('_', first + 1);
  if (second == std::string::npos) return std::nullopt;
  // std::stoi throws for text without a leading number and for one too large for int; both end as
  // an unknown item, so the rest of the list is still granted.
  try {
    return ItemKind{std::stoi(id.substr(0, first)), std::stoi(id.substr(second + 1))};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Types that are not converted here go to the queue as items, unless Dropped takes them. Under
// EnergyOnly, for example, 204 and 206 are queued, and under Convert so is 210.
bool Converts(Options::Values mode, int typeId) {
  switch (mode) {
    case Options::Values::Convert:
      return typeId == 202 || typeId == 204 || typeId == 206;
    case Options::Values::ConvertWithUnlimited:
      return typeId == 202 || typeId == 204 || typeId == 206 || typeId == 210;
    case Options::Values::EnergyOnly:
      return typeId == 202;
    case Options::Values::Drop:
      return false;
  }
  return false;
}

// Type 210 is not covered, so it is queued even under Drop.
bool Dropped(Options::Values mode, int typeId) {
  return mode == Options::Values::Drop && (typeId == 202 || typeId == 204 || typeId == 206);
}

// The state of one GrantRewards call. It keeps references to the entries and options, so both must
// outlive it.
class Grant {
 public:
  Grant(const std::vector<RewardEntry>& entries, const Options& options)
      : entries_(entries),
        options_(options),
        data_(*DataController::Instance()),
        registry_(*ResourceHelper::Instance()) {}

  RewardGrantHelper::Result Run() {
    for (const auto& entry : entries_) GrantEntry(entry);
    switch (options_.Save) {
      case Options::SaveMode::Save:
        data_.SaveData(false);
        break;
      case Options::SaveMode::SaveAndPost:
        data_.SaveData(true);
        break;
      case Options::SaveMode::None:
        break;
    }
    // AtEnd and EachCurrencyAndEnd both reach this one, after any save.
    if (options_.AnnounceData != Options::Announce::None) Announce();
    return result_;
  }

 private:
  void GrantEntry(const RewardEntry& entry) {
    const std::string& key = entry.id;
    // Tested before NamedKeys, so a key in both sets is only logged and adds nothing.
    if (options_.IgnoredKeys.contains(key)) {
      Earn(options_.EarnLog, EarnName(key), entry.amount);
      return;
    }
    // A currency key the call site left out of NamedKeys is looked up as an item id. With the
    // default keys, "MiniTicket" therefore goes to GrantItem.
    if (!options_.NamedKeys.contains(key)) {
      GrantItem(entry);
      return;
    }
    // The multiplier reaches Coin, Gem and Energy only; tickets, endless keys and items use the
    // plain amount.
    const int scaled = entry.amount * options_.AmountMultiplier;
    if (key == "Coin") {
      // With amount 10, multiplier 2 and level 5, CoinTimesLevel pays 100 coins instead of 20.
      data_.SetGold(data_.Gold() + (options_.CoinTimesLevel ? scaled * data_.Level() : scaled));
      if (options_.AnnounceData == Options::Announce::EachCurrencyAndEnd) Announce();
    } else if (key == "Gem") {
      data_.SetGem(data_.Gem() + scaled);
      if (options_.AnnounceData == Options::Announce::EachCurrencyAndEnd) Announce();
    } else if (key == "Energy") {
      data_.AddEnergy(scaled, options_.EnergyAnnounces);
    } else if (key == "MiniTicket") {
      auto& events = Service<LiveEventService>::Get();
      events.SetMergeTicket(events.MergeTicket() + entry.amount);
    } else if (key == "KeyEndless") {
      // LastEntryOfList takes the count from the list's final entry, whatever key that entry has.
      const int keys = options_.KeyEndlessAmount == Options::KeyAmount::LastEntryOfList && !entries_.empty()
                           ? entries_.back().amount
                           : entry.amount;
      auto& events = Service<LiveEventService>::Get();
      events.SetKeySpecial(events.KeySpecial() + keys);
    } else {
      // A named key without a branch above is tried as an item, and returns before the earn record
      // below.
      GrantItem(entry);
      return;
    }
    Earn(options_.EarnLog, EarnName(key), entry.amount);
  }

  void GrantItem(const RewardEntry& entry) {
    const auto kind = KindOf(data_, entry.id, options_.KindFrom);
    if (!kind) {
      engine::Log::Warning("reward '{}' is neither a granted key nor a known item; nothing granted",
                           entry.id);
      return;
    }
    // An amount of 3 makes three separate conversions or queue records; zero or less grants
    // nothing.
    for (int i = 0; i < entry.amount; ++i) {
      if (Converts(options_.ValueItems, kind->typeId)) {
        ConvertValueItem(*kind);
      } else if (!Dropped(options_.ValueItems, kind->typeId)) {
        QueueItem(entry.id);
      }
    }
  }

  // The item's level picks the amount from the registry's table: type 206 at level 3 is worth 7
  // gems with the values Start sets. A level outside the table adds 0.
  void ConvertValueItem(const ItemKind& kind) {
    switch (kind.typeId) {
      case 206: {
        const int gems = ResourceHelper::ValueAt(registry_.GemItem, kind.level);
        data_.SetGem(data_.Gem() + gems);
        Earn(options_.ValueItemEarnLog, "gem", gems);
        break;
      }
      case 204: {
        const int coins = ResourceHelper::ValueAt(registry_.GoldItem, kind.level);
        data_.SetGold(data_.Gold() + coins);
        Earn(options_.ValueItemEarnLog, "coin", coins);
        break;
      }
      case 202: {
        const int energy = ResourceHelper::ValueAt(registry_.EnergyItem, kind.level);
        data_.AddEnergy(energy, options_.ValueEnergyAnnounces);
        Earn(options_.ValueItemEarnLog, "energy", energy);
        break;
      }
      case 210:
        data_.AddUnlimitedEnergy(ResourceHelper::ValueAt(registry_.UnlimitedEnergyTime, kind.level));
        // This can write the save while later entries of the list are still ungranted.
        if (options_.SaveAfterUnlimitedEnergy) data_.SaveData(false);
        break;
      default:
        break;
    }
  }

  void QueueItem(const std::string& id) {
    IngameItemData item;
    item.ID = id;
    item.ITEM_STATUS = ITEM_STATUS::NONE;
    data_.AddItemInQueue(item, false);
    ++result_.queuedItems;
    if (options_.RefreshQueue == Options::Refresh::AtOnce) {
      // The record is already in the queue data, so only a visible main board needs its view
      // rebuilt.
      auto& board = Service<BoardScreenService>::Get();
      if (board.HasMainBoardScreen()) board.InitInQueueItem();
    } else if (options_.RefreshQueue == Options::Refresh::AfterEffect) {
      // One flag serves the whole list and stays set after the first queued item.
      result_.queueRefreshPending = true;
    }
  }

  const std::vector<RewardEntry>& entries_;
  const Options& options_;
  DataController& data_;
  ResourceHelper& registry_;
  RewardGrantHelper::Result result_;
};

}  // namespace

RewardGrantHelper::Result RewardGrantHelper::GrantRewards(const std::vector<RewardEntry>& entries,
                                                          const RewardGrantOptions& options) {
  return Grant(entries, options).Run();
}

}  // namespace mk
