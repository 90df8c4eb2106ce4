#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/data/KeyValue.h"

namespace mk {

// The endless offer's rules on top of its saved progress: the chain of offers
// taken one after another, the key bar's chests, and the purchase of a paid
// offer. Every step is saved in the step that makes it.
class EndlessOffer {
 public:
  static constexpr const char* kProductPrefix = "com.marigold.kitchen.endless_";
  enum class Type { Free = 0, Iap = 1 };

  static int OfferCount();
  static Type TypeOf(int index);
  // The offer's rewards in display order; the last is its key count.
  static std::vector<KeyValue> Rewards(int index);
  static int KeysOf(int index);
  static int Status(int index);
  // The offer that may be taken now, or -1 when the chain is finished.
  static int ClaimableIndex();
  static bool Finished();
  // The store product of a paid offer (one per place in the chain).
  static std::string ProductOf(int index);
  // The offer a product buys, or -1.
  static int OfferOfProduct(const std::string& productId);

  // Takes the free offer at `index` when it is the claimable one: grants its
  // rewards, advances the chain and saves; false when refused.
  static bool ClaimFree(int index);
  // Advances the chain past the paid offer at `index`; nothing when that
  // offer is not the claimable one any more (so a purchase delivered again
  // advances once). Its goods come from the store's grant.
  static void AdvancePaid(int index);
  // Developer claim of any offer type (only where cheats are allowed).
  static bool ClaimCheat(int index);

  // The milestones: key counts and chest rewards.
  static std::vector<int> MilestoneKeys();
  static std::vector<KeyValue> ChestRewards(int milestone);
  static bool ChestOpened(int milestone);
  // Opens every chest whose milestone is reached and was not opened in this
  // cycle, each paid once (EventClaimJournal). The indexes opened.
  static std::vector<int> OpenReachedChests();
  // At load: completes a free offer or a chest whose goods were saved before a stop.
  static void SettleClaims();

  // The key bar: the fill and its "a/b" (or the max) text.
  struct Bar {
    float fill = 0;
    int numerator = 0, denominator = 1;
    bool max = false;
  };
  static Bar BarNow();

  // The HUD button's red dot: a free offer is waiting and the chain is not done.
  static bool ShowNoti();
  // The HUD button's creation: starts a due cycle; true when the button shows.
  static bool PrepareHud();
  // The restaurant's visit: a cycle not started yet starts now.
  static void ShowEventEndless();
  // The countdown's target: local midnight of the day the offer hides.
  static double EndTime();

  // Registers the paid offers with the store's grant.
  static void RegisterProducts();
  static std::function<void()>& OnChanged();
};

}  // namespace mk
