#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/store/PreferenceKeys.h"
#include "monetization/store/Pack.h"

namespace mk {

// A purchase the store completed, as the game sees it.
struct PurchasedProduct {
  std::string productId;
  std::string transactionId;
  std::string receipt;
  std::string isoCurrencyCode;
  double localizedPrice = 0;
};

// Grants bought packs exactly once. The grant and the transaction id go into
// the save in one write; the purchase marks ("total_spended", the product's
// preference) follow in one preference write with the goods kept in the
// preferences (merge tickets, endless keys); only then may the store forget
// the purchase. A stop anywhere in between leaves a purchase that the store
// delivers again and that is then completed without a second grant.
class PurchaseGrant {
 public:
  enum class Outcome { Granted, AlreadyGranted, Refused };
  // How an item entry is read: from the item table (a store button's
  // purchase) or from the id text, converting only energy, coin and gem items
  // (a purchase delivered with no button present).
  enum class Form { Full, Reduced };

  static constexpr const char* kTotalSpentKey = PreferenceKeys::total_spended;
  static constexpr const char* kMarkedKey = "store_marked_transactions";

  // Records what a product owns beyond its goods (a pass track, an offer's
  // advance). It runs once per purchase, in the same preference write as the
  // purchase marks, so a purchase delivered again at the next start records
  // exactly what an interrupted one did not.
  using OwnershipRecorder = std::function<void(const std::string& productId)>;
  static void AddOwnershipRecorder(OwnershipRecorder recorder);

  // `settle` (may be empty) runs after the grant's save, and again when a
  // purchase granted before a stop comes back, before the marks are written:
  // it must be safe to run twice.
  static Outcome Grant(const PurchasedProduct& product, const Pack& pack, Form form,
                       const std::function<void()>& settle = {});
  // What a product grants: the catalogue pack, or the pack a product that is
  // built from the player's progress (registered below) makes now.
  static std::optional<Pack> PackFor(const std::string& productId);
  // Products whose contents come from the player's progress, with the step
  // that records them as bought.
  struct ProgressProduct {
    std::function<std::optional<Pack>()> pack;
    std::function<void()> settle;
  };
  static void RegisterProgressProduct(const std::string& productId, ProgressProduct product);
  static const ProgressProduct* FindProgressProduct(const std::string& productId);
  // The grant is saved and its marks are written: the store may forget it.
  // Both stay: a store may deliver a transaction again after it was confirmed.
  static bool IsSettled(const std::string& transactionId);
  // Every entry is a granted key or a known item; otherwise `bad` names the first that is not.
  static bool EntriesValid(const Pack& pack, std::string* bad = nullptr);
};

}  // namespace mk
