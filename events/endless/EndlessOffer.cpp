/*
 * Moves the player along the chain of offers and opens the chests that the collected keys reach. A
 * free offer or a chest goes through EventClaimJournal in two halves, the goods and the progress
 * record, and SettleClaims can finish the second half later. A paid offer gets its goods from
 * PurchaseGrant, which is given AdvancePaid to move the chain on. Keys raise the saved count,
 * which sets the milestone level that BarNow draws.
 */
#include "events/endless/EndlessOffer.h"

#include <algorithm>

#include "core/devtools/CheatAccess.h"
#include "core/rewards/RewardGrantHelper.h"
#include "core/store/DataController.h"
#include "events/EventPreferenceKeys.h"
#include "events/common/EventClaimJournal.h"
#include "events/common/EventProgressStore.h"
#include "events/common/EventTime.h"
#include "events/endless/EndlessEventServices.h"
#include "monetization/store/Pack.h"
#include "monetization/store/PurchaseGrant.h"
#include "platform/Log.h"

namespace mk {

namespace {

using Store = EventProgressStore;
// Must stay equal to the key that ResetData and ItemStatus use, or the chain would read and write
// different lists.
constexpr const char* kStatusKey = "ItemStatus_EndlessEvent";
constexpr int kStatusCount = ConfigWrapperItemEventEndless::kMaxOffers;
// A status of 0 means the offer is not open yet. It goes to 1 when the offer before it is taken,
// then to 2.
constexpr int kClaimed = 2, kClaimable = 1;

const nlohmann::json* Offer(int index) {
  const auto& list = ConfigWrapperItemEventEndless::Table().List("ItemEndlessData");
  // Tested against the capped count, not the list's size, so an entry past the 24th gives null
  // like an index out of range.
  if (index < 0 || index >= EndlessOffer::OfferCount()) return nullptr;
  return &list[static_cast<std::size_t>(index)];
}

const nlohmann::json* Milestone(int index) {
  const auto& list = ConfigWrapperKeyEventEndless::Table().List("KeyEndlessData");
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(index)];
}

void Changed() {
  // Calling an empty std::function throws, so the callback is tested first.
  if (EndlessOffer::OnChanged()) EndlessOffer::OnChanged()();
}

// The chain's step past `index`: taken, one more in the cycle, the milestone
// level after the keys, and the next offer open.
void Advance(int index) {
  Store::SetEntry(kStatusKey, kStatusCount, index, kClaimed);
  Store::SetInt(EventPrefs::CurrentLevel_EndlessEvent, DataWrapperEventEndless::CurrentLevel() + 1);
  EventEndlessDataController::SetKeyEndless();
  // The last offer has no successor: with 24 offers, taking index 23 opens nothing, and Finished
  // becomes true.
  if (index + 1 < EndlessOffer::OfferCount())
    Store::SetEntry(kStatusKey, kStatusCount, index + 1, kClaimable);
}

// These names begin the journal entries, as in "EndlessOffer:3", and SettleClaims looks entries up
// by them. Changing one would leave pending claims unmatched.
constexpr std::string_view kOfferClaim = "EndlessOffer";
constexpr std::string_view kChestClaim = "EndlessChest";

// The goods of a reward list that the save keeps: all but the keys, which
// are the chain's own progress and are stored with it.
void GrantGoods(const std::vector<KeyValue>& rewards) {
  std::vector<RewardEntry> entries;
  for (const auto& kv : rewards) {
    if (kv.Key == "KeyEndless") continue;
    // One bad amount costs only its own entry; the rest of the list is still granted.
    try {
      entries.emplace_back(kv.Key, kv.GetValueToInt());
    } catch (const std::exception&) {
      engine::Log::Warning("endless offer: reward {}={} is not a whole number; skipped", kv.Key, kv.Value);
    }
  }
  RewardGrantOptions options;
  options.NamedKeys = {"Coin", "Gem", "Energy", "KeyEndless"};
  options.RefreshQueue = RewardGrantOptions::Refresh::AtOnce;
  // The grant does not save by itself, as both callers run it as the goods half of a journal
  // claim.
  options.Save = RewardGrantOptions::SaveMode::None;
  options.SaveAfterUnlimitedEnergy = false;
  options.AnnounceData = RewardGrantOptions::Announce::AtEnd;
  RewardGrantHelper::GrantRewards(entries, options);
}

// The keys a reward list gives: each key entry counts the list's last value
// (the offers' key amount sits last).
void AddKeys(const std::vector<KeyValue>& rewards) {
  int keys = 0;
  for (const auto& kv : rewards) {
    if (kv.Key != "KeyEndless") continue;
    try {
      // For a list of 50 Coin followed by 3 KeyEndless this adds 3. A last value that is not a
      // number adds nothing.
      keys += rewards.back().GetValueToInt();
    } catch (const std::exception&) {
    }
  }
  if (keys == 0) return;
  DataWrapperEventEndless::SetKeySpecial(DataWrapperEventEndless::KeySpecial() + keys);
  // Must come after the new count is stored, because the level is worked out from it.
  EventEndlessDataController::SetKeyEndless();
}

// The progress half of an offer. A second run would add the keys again, so callers first check
// that the offer is still claimable.
void RecordOffer(int index) {
  Advance(index);
  AddKeys(EndlessOffer::Rewards(index));
}

void RecordChest(int milestone) {
  const auto keys = EndlessOffer::MilestoneKeys();
  if (milestone < 0 || milestone >= static_cast<int>(keys.size())) return;
  // The flag carries the milestone's key count, so the position is turned into that count first.
  // Keys among the chest's own rewards are added after it.
  Store::SetInt(DataWrapperEventEndless::ChestFlagKey(keys[static_cast<std::size_t>(milestone)]), 1);
  AddKeys(EndlessOffer::ChestRewards(milestone));
}

void ClaimOffer(int index) {
  // The index is captured by value and also written into the entry's name, which is all
  // SettleClaims has to find the offer again.
  EventClaimJournal::Claim(
      std::string(kOfferClaim) + ":" + std::to_string(index),
      [index] { GrantGoods(EndlessOffer::Rewards(index)); }, [index] { RecordOffer(index); });
}

}  // namespace

std::function<void()>& EndlessOffer::OnChanged() {
  // Returned by reference so that the listener can be assigned through it; there is one slot, and
  // a new assignment replaces the old.
  static std::function<void()> callback;
  return callback;
}

int EndlessOffer::OfferCount() { return ConfigWrapperItemEventEndless::OfferCount(); }

EndlessOffer::Type EndlessOffer::TypeOf(int index) {
  const auto* offer = Offer(index);
  // An index with no offer also reads as Free, which is why ClaimFree and ClaimCheat test
  // Offer(index) as well.
  return offer && offer->value("type", 0) != 0 ? Type::Iap : Type::Free;
}

std::vector<KeyValue> EndlessOffer::Rewards(int index) {
  std::vector<KeyValue> out;
  const auto* offer = Offer(index);
  if (!offer) return out;
  for (const auto& r : offer->value("rewards", nlohmann::json::array()))
    out.emplace_back(r.value("Key", std::string()), r.value("Value", std::string("0")));
  return out;
}

int EndlessOffer::KeysOf(int index) {
  const auto rewards = Rewards(index);
  try {
    return rewards.empty() ? 0 : rewards.back().GetValueToInt();
  } catch (const std::exception&) {
    return 0;
  }
}

int EndlessOffer::Status(int index) {
  const auto list = DataWrapperEventEndless::ItemStatus();
  // Outside the list the answer is 0, which is neither claimable nor claimed, so claims on such an
  // index are refused.
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : 0;
}

int EndlessOffer::ClaimableIndex() {
  for (int i = 0; i < OfferCount(); ++i)
    if (Status(i) == kClaimable) return i;
  return -1;
}

// The last offer alone is enough to look at, because each offer opens only when the one before it
// is taken.
bool EndlessOffer::Finished() { return OfferCount() > 0 && Status(OfferCount() - 1) == kClaimed; }

// Product numbers start at 1 while indexes start at 0, so index 0 has the product ending in 1.
std::string EndlessOffer::ProductOf(int index) { return kProductPrefix + std::to_string(index + 1); }

int EndlessOffer::OfferOfProduct(const std::string& productId) {
  const std::string prefix = kProductPrefix;
  if (productId.rfind(prefix, 0) != 0) return -1;
  try {
    std::size_t used = 0;
    const int n = std::stoi(productId.substr(prefix.size()), &used);
    // The whole rest of the name must be a number from 1 to 24: "3" gives index 2, "3x" fails
    // because only one of two characters was read, and "25" is past the last slot. Text that is no
    // number, or too large for an int, throws and also gives -1.
    if (used != productId.size() - prefix.size() || n < 1 || n > kStatusCount) return -1;
    return n - 1;
  } catch (const std::exception&) {
    return -1;
  }
}

bool EndlessOffer::ClaimFree(int index) {
  // The first claim sets the status to 2, so a second tap on the same offer is refused here and
  // pays nothing.
  if (TypeOf(index) != Type::Free || Status(index) != kClaimable || !Offer(index)) return false;
  ClaimOffer(index);
  Changed();
  return true;
}

void EndlessOffer::AdvancePaid(int index) {
  // An offer that the table now lists as free is refused too, so the chain moves only for one that
  // is paid at this moment.
  if (TypeOf(index) != Type::Iap || Status(index) != kClaimable) return;
  Advance(index);
  engine::Log::Info("endless offer: paid offer {} taken", index + 1);
  Changed();
}

bool EndlessOffer::ClaimCheat(int index) {
  // The type is not tested, so a paid offer takes the same journal route here as a free one and
  // its goods are granted without the store.
  if (!CheatAccess::Permit("endless offer claim") || Status(index) != kClaimable || !Offer(index))
    return false;
  ClaimOffer(index);
  Changed();
  return true;
}

void EndlessOffer::SettleClaims() {
  EventClaimJournal::Settle(kOfferClaim, [](const std::string& arg) {
    const int index = std::atoi(arg.c_str());
    // Only the record half runs, since the goods are already in the save. An offer no longer
    // claimable has been recorded before, and recording it again would advance the chain and add
    // its keys twice.
    if (Offer(index) && Status(index) == kClaimable) RecordOffer(index);
  });
  EventClaimJournal::Settle(kChestClaim, [](const std::string& arg) {
    const int milestone = std::atoi(arg.c_str());
    if (Milestone(milestone) && !ChestOpened(milestone)) RecordChest(milestone);
  });
}

std::vector<int> EndlessOffer::MilestoneKeys() { return ConfigWrapperKeyEventEndless::MilestoneKeys(); }

std::vector<KeyValue> EndlessOffer::ChestRewards(int milestone) {
  std::vector<KeyValue> out;
  const auto* m = Milestone(milestone);
  if (!m) return out;
  for (const auto& r : m->value("rewards", nlohmann::json::array()))
    out.emplace_back(r.value("typeReward", std::string()), std::to_string(r.value("number", 0)));
  return out;
}

bool EndlessOffer::ChestOpened(int milestone) {
  const auto keys = MilestoneKeys();
  if (milestone < 0 || milestone >= static_cast<int>(keys.size())) return false;
  return Store::GetInt(DataWrapperEventEndless::ChestFlagKey(keys[static_cast<std::size_t>(milestone)])) != 0;
}

std::vector<int> EndlessOffer::OpenReachedChests() {
  std::vector<int> opened;
  const auto keys = MilestoneKeys();
  // Read once before the loop, so keys that a chest gives count from the next call. With counts
  // 10, 30 and 60, 35 keys open chests 0 and 1.
  const int k = DataWrapperEventEndless::KeySpecial();
  for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
    if (keys[static_cast<std::size_t>(i)] > k || ChestOpened(i)) continue;
    EventClaimJournal::Claim(
        std::string(kChestClaim) + ":" + std::to_string(i), [i] { GrantGoods(ChestRewards(i)); },
        [i] { RecordChest(i); });
    opened.push_back(i);
  }
  // One notice after the loop covers all the chests opened in this call.
  if (!opened.empty()) Changed();
  return opened;
}

EndlessOffer::Bar EndlessOffer::BarNow() {
  Bar bar;
  const auto keys = MilestoneKeys();
  if (keys.empty()) return bar;
  const int k = DataWrapperEventEndless::KeySpecial();
  const int level =
      std::clamp(DataWrapperEventEndless::CurrentLevelKey(), 0, static_cast<int>(keys.size()) - 1);
  const int top = keys[static_cast<std::size_t>(level)];
  const int bottom = level <= 0 ? 0 : keys[static_cast<std::size_t>(level - 1)];
  // The bar covers only the stretch between two milestones. With counts 10, 30 and 60, 18 keys at
  // level 1 give 8/20 and a fill of 0.4.
  bar.numerator = k - bottom;
  // Two neighbouring milestones with the same count would otherwise make the division by zero.
  bar.denominator = std::max(1, top - bottom);
  // Past the last milestone the numerator outgrows the denominator: 65 keys give 35/30, the fill
  // stops at 1 and max is set.
  bar.fill = std::clamp(static_cast<float>(bar.numerator) / static_cast<float>(bar.denominator), 0.f, 1.f);
  bar.max = k >= keys.back();
  return bar;
}

bool EndlessOffer::ShowNoti() {
  const int i = ClaimableIndex();
  // A waiting paid offer shows no dot.
  return i >= 0 && TypeOf(i) == Type::Free && !Finished();
}

bool EndlessOffer::PrepareHud() {
  if (!EventEndlessController::CanDisplayPack()) return false;
  // The reset comes before the visibility test, because an expired cycle would still read as
  // hidden. The gate comes before both, so no cycle is renewed while the event is closed.
  if (EventEndlessDataController::CanResetData()) EventEndlessDataController::ResetData();
  return EventEndlessController::IsVisible();
}

void EndlessOffer::ShowEventEndless() {
  // Without the first test each visit would reset the cycle and wipe the offers and keys already
  // taken.
  if (DataWrapperEventEndless::FirstOpenEvent() != 0 || !EventEndlessController::CanDisplayPack()) return;
  EventEndlessDataController::ResetData();
  DataWrapperEventEndless::SetFirstOpenEvent(1);
  Store::Save();
}

double EndlessOffer::EndTime() { return EventTime::MidnightOf(DataWrapperEventEndless::DayToUnactive()); }

void EndlessOffer::RegisterProducts() {
  // Registers all 24 places whatever the table's length. The offer's type and rewards are read
  // when the store asks for the pack, so a table loaded later is still followed.
  for (int i = 0; i < kStatusCount; ++i) {
    const std::string product = ProductOf(i);
    PurchaseGrant::ProgressProduct p;
    // The goods are the offer's own list as the table shows it (its keys
    // included); the catalogue gives the price.
    p.pack = [i, product]() -> std::optional<Pack> {
      auto pack = IAPPackHelper::GetPack(product);
      if (!pack) return std::nullopt;
      // Only a paid offer's list replaces the catalogue's goods. The keys travel in it, which is
      // why AdvancePaid adds none itself.
      if (TypeOf(i) == Type::Iap) pack->Items = Rewards(i);
      return pack;
    };
    p.settle = [i] { AdvancePaid(i); };
    PurchaseGrant::RegisterProgressProduct(product, std::move(p));
  }
}

}  // namespace mk
