/*
 * Grants a purchase once per transaction id, in two stages with a record each. The first adds the
 * ordinary goods and the id to the save; the second writes the spent total, the ownership and the
 * goods kept in preferences together with the id in Marks. Each stage checks its own record, so a
 * repeated delivery after a stop between them runs only the missing one. IsSettled requires both
 * records. Products built from progress register their own pack source and settle step, which
 * callers look up before Grant.
 */
#include "monetization/store/PurchaseGrant.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <nlohmann/json.hpp>

#include "core/rewards/RewardGrantHelper.h"
#include "core/store/DataController.h"
#include "monetization/AppsFlyerController.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace mk {

namespace {

bool IsNamedKey(const std::string& key) {
  static const auto keys = [] {
    auto k = RewardGrantOptions::StoreKeys();
    // OptionsFor ignores this key instead of granting it, but it must still count as known or
    // EntriesValid would refuse a pack that contains it.
    k.insert("UprgadeEnergy");
    return k;
  }();
  return keys.contains(key);
}

bool ParsesAsInt(const std::string& text) {
  int value = 0;
  const auto* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text has to be consumed: "250" passes, while "12x", "+5", an empty text and a number
  // too large for int fail.
  return ec == std::errc() && ptr == end;
}

RewardGrantOptions OptionsFor(PurchaseGrant::Form form) {
  RewardGrantOptions options;
  options.NamedKeys = RewardGrantOptions::StoreKeys();
  options.IgnoredKeys = {"UprgadeEnergy"};
  options.EarnLog = {{"coin", "coin_earn_iap"},
                     {"gem", "gem_earn_iap"},
                     {"energy", "energy_earn_relax"},
                     {"miniTicket", "miniTicket_earn_iap"},
                     {"keyEndless", "keyEndless_earn_iap"},
                     {"uprgadeEnergy", "uprgadeEnergy_earn_iap"}};
  options.ValueItemEarnLog = {
      {"coin", "coin_earn_iap"}, {"gem", "gem_earn_iap"}, {"energy", "energy_earn_iap"}};
  options.ValueEnergyAnnounces = true;
  // Grant saves by itself after it has added the transaction id; a save made by the helper could
  // store the goods without the id.
  options.Save = RewardGrantOptions::SaveMode::None;
  options.SaveAfterUnlimitedEnergy = false;
  if (form == PurchaseGrant::Form::Full) {
    options.KindFrom = RewardGrantOptions::Kind::Table;
    options.ValueItems = RewardGrantOptions::Values::ConvertWithUnlimited;
  } else {
    options.KindFrom = RewardGrantOptions::Kind::IdText;
    options.ValueItems = RewardGrantOptions::Values::Convert;
  }
  return options;
}

// The marked transaction ids, kept as a JSON array of texts so that an id may
// hold any character. Marks written before were joined with commas; that form
// is still read, and an id with a comma is found in it as a run of its pieces.
class Marks {
 public:
  Marks() {
    const std::string text = engine::PreferenceStore::Current().GetString(PurchaseGrant::kMarkedKey);
    if (text.empty()) return;
    // With exceptions off, text that is not JSON gives a discarded value that fails the array
    // test. A lone id made of digits, such as 123, parses as a number and fails it too, so both
    // are read in the comma form.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_array() &&
        std::all_of(json.begin(), json.end(), [](const auto& v) { return v.is_string(); })) {
      for (const auto& id : json) ids_.push_back(id.template get<std::string>());
      return;
    }
    // The outer commas let a search match whole pieces only: in ",ab,c,d," the id "c,d" is found
    // and "b" is not.
    commaJoined_ = "," + text + ",";
    std::size_t start = 0;
    while (start < text.size()) {
      const auto comma = std::min(text.find(',', start), text.size());
      if (comma > start) ids_.push_back(text.substr(start, comma - start));
      start = comma + 1;
    }
  }

  bool Has(const std::string& id) const {
    if (std::find(ids_.begin(), ids_.end(), id) != ids_.end()) return true;
    return !commaJoined_.empty() && commaJoined_.find("," + id + ",") != std::string::npos;
  }
  // Adds `id` and stores every mark in the array form (not yet committed).
  void Add(const std::string& id) {
    ids_.push_back(id);
    engine::PreferenceStore::Current().SetString(PurchaseGrant::kMarkedKey, nlohmann::json(ids_).dump());
  }

 private:
  std::vector<std::string> ids_;
  std::string commaJoined_;  // the old form, with a comma at both ends
};

std::vector<PurchaseGrant::OwnershipRecorder>& Recorders() {
  static std::vector<PurchaseGrant::OwnershipRecorder> recorders;
  return recorders;
}

// Goods the live events keep in the preferences (merge tickets, the endless
// offer's keys): they are granted in the marks' commit, so a stop after the
// save neither loses them nor grants them twice.
bool KeptInPreferences(const std::string& key) { return key == "MiniTicket" || key == "KeyEndless"; }

// Called once with false and once with true, this splits a pack so that each entry is granted in
// exactly one of the two stages.
std::vector<RewardEntry> EntriesWhere(const Pack& pack, bool inPreferences) {
  std::vector<RewardEntry> out;
  for (const auto& entry : RewardEntry::FromKeyValues(pack.Items))
    if (KeptInPreferences(entry.id) == inPreferences) out.push_back(entry);
  return out;
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

void PurchaseGrant::AddOwnershipRecorder(OwnershipRecorder recorder) {
  Recorders().push_back(std::move(recorder));
}

bool PurchaseGrant::EntriesValid(const Pack& pack, std::string* bad) {
  auto* data = DataController::Instance();
  for (const auto& entry : pack.Items) {
    // Before the data controller exists only the named keys are known, so a pack with any other
    // item is invalid.
    const bool known = IsNamedKey(entry.Key) || (data && data->GetItemDataBase(entry.Key) != nullptr);
    if (!known || !ParsesAsInt(entry.Value)) {
      // Reports the first bad entry as key=value; one is enough to refuse the whole pack.
      if (bad) *bad = entry.Key + "=" + entry.Value;
      return false;
    }
  }
  return true;
}

namespace {
std::map<std::string, PurchaseGrant::ProgressProduct>& ProgressProducts() {
  static std::map<std::string, PurchaseGrant::ProgressProduct> products;
  return products;
}
}  // namespace

void PurchaseGrant::RegisterProgressProduct(const std::string& productId, ProgressProduct product) {
  // Registering an id again replaces its earlier entry.
  ProgressProducts()[productId] = std::move(product);
}

const PurchaseGrant::ProgressProduct* PurchaseGrant::FindProgressProduct(const std::string& productId) {
  const auto it = ProgressProducts().find(productId);
  // A std::map keeps its entries in place, so the pointer survives the registration of other
  // products.
  return it == ProgressProducts().end() ? nullptr : &it->second;
}

std::optional<Pack> PurchaseGrant::PackFor(const std::string& productId) {
  // A progress product registered without a pack function falls back to the catalogue.
  if (const auto* progress = FindProgressProduct(productId); progress && progress->pack)
    return progress->pack();
  return IAPPackHelper::GetPack(productId);
}

PurchaseGrant::Outcome PurchaseGrant::Grant(const PurchasedProduct& product, const Pack& pack, Form form,
                                            const std::function<void()>& settle) {
  auto* data = DataController::Instance();
  if (!data || !data->gameData) {
    engine::Log::Error("purchase {} ({}) cannot be granted before the save is loaded", product.productId,
                       product.transactionId);
    return Outcome::Refused;
  }
  // Purchases without an id would all share one record, so after the first of them the rest would
  // pass for already granted.
  if (product.transactionId.empty()) {
    engine::Log::Error("purchase {} has no transaction id; refused", product.productId);
    return Outcome::Refused;
  }
  std::string bad;
  // Checked before anything changes, so a pack is never granted in part because of a bad entry.
  if (!EntriesValid(pack, &bad)) {
    engine::Log::Error(
        "purchase {} ({}) refused: pack entry '{}' is not a reward key or a known item with a whole amount",
        product.productId, product.transactionId, bad);
    return Outcome::Refused;
  }

  auto& saved = data->gameData->StoreTransactions;
  const bool alreadyGranted = Contains(saved, product.transactionId);
  if (!alreadyGranted) {
    if (form == Form::Full) {
      // The count is raised before it is logged, so a player with two earlier purchases is logged
      // with 3.
      data->SetAmountIAP(data->AmountIAP() + 1);
      AppsFlyerController::LogPurchaseOrders(data->AmountIAP());
    }
    RewardGrantHelper::GrantRewards(EntriesWhere(pack, false), OptionsFor(form));
    // The id must be in the list before SaveData, so that goods and id are stored together;
    // otherwise a stop after the save would let the next delivery grant them again.
    saved.push_back(product.transactionId);
    data->SaveData(form == Form::Full);
  }
  // This runs between the stages and also for a transaction already in the save, so a settle step
  // must tolerate being called again for the same purchase.
  if (settle) settle();

  Marks marks;
  if (!marks.Has(product.transactionId)) {
    auto& prefs = engine::PreferenceStore::Current();
    // The total grows by the pack's listed price: 4.99 stored and a pack at 9.99 give 14.98.
    prefs.SetFloat(kTotalSpentKey, prefs.GetFloat(kTotalSpentKey, 0.f) + pack.Price);
    prefs.SetInt(product.productId, 1);
    RewardGrantHelper::GrantRewards(EntriesWhere(pack, true), OptionsFor(form));
    // The recorders run before the mark and the Save below, so preferences they set are part of
    // the same commit.
    for (const auto& record : Recorders()) record(product.productId);
    marks.Add(product.transactionId);
    prefs.Save();
  }
  // The outcome speaks for the save stage only; a delivery that merely completes the marks returns
  // AlreadyGranted.
  return alreadyGranted ? Outcome::AlreadyGranted : Outcome::Granted;
}

bool PurchaseGrant::IsSettled(const std::string& transactionId) {
  auto* data = DataController::Instance();
  // Until the save is loaded no transaction counts as settled.
  if (!data || !data->gameData) return false;
  return Contains(data->gameData->StoreTransactions, transactionId) && Marks().Has(transactionId);
}

}  // namespace mk
