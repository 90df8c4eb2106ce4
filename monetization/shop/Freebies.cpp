/*
 * Runs the shop's six rotating item offers. ItemFreebiesController draws the rows, keeps their
 * ids, stock and draw time in the preference store, and hands each row to an ItemFreebiesElement
 * through Init. The element shows a button for coins, gems or a video; once paid, ShowReward
 * lowers the stored stock and delivers the item. A refresh, bought with gems or a video, erases
 * the stored slots so that GenerateItems draws again. Timer ticks keep the refresh video's
 * countdown current.
 */
#include "monetization/shop/Freebies.h"

#include <chrono>

#include "core/config/FirebaseServiceController.h"
#include "core/messaging/MessageManager.h"
#include "core/registry/ResourceHelper.h"
#include "core/services/ProgressionServices.h"
#include "core/store/DataController.h"
#include "core/timers/GlobalTimer.h"
#include "core/util/ToolHelper.h"
#include "monetization/AdsController.h"
#include "monetization/offers/OfferTime.h"
#include "monetization/shop/AdQuota.h"
#include "monetization/shop/ShopPanelController.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/cell/DisplayItem.h"
#include "ui/chain/ListItemInfoPanelController.h"
#include "ui/reward/RewardPanelController.h"

namespace mk {

namespace {

engine::PreferenceStore& Prefs() { return engine::PreferenceStore::Current(); }
AdsController* Ads() { return AdsController::Instance(); }

void Announce() {
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::OnDataChange));
}

// Returns -1 when the row has no price in this currency or the conversion throws, which keeps that
// case apart from a price of 0. OnClickPurchaseBtn refuses -1, so a malformed price does not give
// the item away. Negative prices count as 0.
int CostOf(const ShopItemConfig& row, const char* currency) {
  const auto cost = row.GetCost(currency);
  if (!cost) return -1;
  try {
    return std::max(cost->GetValueToInt(), 0);
  } catch (const std::exception&) {
    return -1;
  }
}

// The items the active main orders ask for.
bool IsMainTaskRequiredItemID(DataController& data, const std::string& id) {
  for (const auto& task : data.ListGameCurrentTasks) {
    for (const auto& condition : task.CompleteCondition) {
      if (condition.Key == id) return true;
    }
  }
  return false;
}

// Picks one row at random, relying on Range to leave out its upper bound: 4 rows use indexes 0 to
// 3. An empty list gives null, which GenerateItems treats as an empty slot.
const ShopItemConfig* Draw(const std::vector<const ShopItemConfig*>& list) {
  if (list.empty()) return nullptr;
  return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

// --- ItemFreebiesElement ------------------------------------------------------

void ItemFreebiesElement::Init(const ShopItemConfig& row, int currencyIn) {
  itemData = row;
  currency = currencyIn;
  if (auto* icon = gameObject()->FindChild("Icon")) {
    if (auto* image = icon->GetComponent<engine::ui::Image>())
      image->SetSprite(DisplayItem::kIconAtlas, "icon_" + row.ID);
  }
  if (boxLimit) boxLimit->SetActive(currency == Gem || currency == Ad);
  gameObject()->SetActive(true);
  // Comes last because it reads the row and currency stored above.
  SetUpData();
}

// The stock belongs to the slot, not the item. A slot with no stored count falls back to the row's
// full limit, and an element without a row has none.
int ItemFreebiesElement::Remaining() const {
  return Prefs().GetInt(RemainKey(slot), itemData ? itemData->Limit : 0);
}

// Hides the buttons first, then turns on the one that fits the currency and state, so it can be
// called again after any change.
void ItemFreebiesElement::SetUpData() {
  if (!itemData) return;
  const int stock = Remaining();
  if (amountLeft) amountLeft->text = std::to_string(stock);
  for (auto* button : purchaseBtns) {
    if (button) button->SetActive(false);
  }
  auto interactable = [](engine::GameObject* object, bool on) {
    if (!object) return;
    object->SetActive(true);
    if (auto* b = object->GetComponent<engine::ui::Button>()) b->interactable = on;
  };
  if (currency == Coin || currency == Gem) {
    // The currency doubles as the index into purchaseBtns, so the coin and gem values must match
    // the positions of their buttons.
    interactable(purchaseBtns[currency], stock > 0);
    if (auto* label = purchaseBtns[currency]
                          ? purchaseBtns[currency]->GetComponentInChildren<engine::ui::Text>(true)
                          : nullptr) {
      label->text = std::to_string(std::max(CostOf(*itemData, currency == Coin ? "Coin" : "Gem"), 0));
    }
    return;
  }
  auto* ads = Ads();
  const bool ready = ads && ads->IsRewardVideoAdsReady();
  if (stock > 0 && ads && ads->CanShowAdsWithQuota(adsName) && ready) {
    if (ads->HasCooldown(adsName)) {
      if (purchaseBtns[BtnWait]) purchaseBtns[BtnWait]->SetActive(true);
      // When the cooldown ends this routine calls SetUpData again, which then replaces the wait
      // button if a video can play.
      StartCoroutine(CountDownAdsCooldown(*this, 0.f));
      return;
    }
    if (ads->CanShowAds(adsName)) {
      FirebaseServiceController::Instance()->LogAdsShow(adsName);
      interactable(purchaseBtns[BtnAd], true);
    }
    return;
  }
  // With the stock or quota used up, or no video ready, the video button stays visible but cannot
  // be pressed.
  interactable(purchaseBtns[BtnAd], false);
}

void ItemFreebiesElement::OnClickPurchaseBtn() {
  auto* data = DataController::Instance();
  // Video slots are turned away here; they are claimed through ClickWatchAd.
  if (!data || !data->gameData || !itemData || currency == Ad || Remaining() <= 0) return;
  const bool gems = currency == Gem;
  const int cost = CostOf(*itemData, gems ? "Gem" : "Coin");
  if (cost < 0) return;
  const int balance = gems ? data->Gem() : data->Gold();
  // A short balance charges nothing and leads to the shop section that sells the missing currency.
  // Past this check the new balance cannot fall below 0.
  if (balance < cost) {
    if (auto* shop = ShopPanelController::Open()) shop->ChooseShopElement(gems ? "GemsShop" : "CoinShop");
    return;
  }
  auto* firebase = FirebaseServiceController::Instance();
  if (gems) {
    data->SetGem(balance - cost);
    firebase->LogSpend("gem", cost, "gem_spend_item_buy");
  } else {
    data->SetGold(balance - cost);
    firebase->LogSpend("coin", cost, "coin_spend_item_buy");
  }
  // Runs after the payment, so the save inside ShowReward already holds the lower balance.
  ShowReward();
  FirebaseServiceController::Analytics().LogEvent(gems ? "buy_item_gem" : "buy_item_coin",
                                                  {{"source", itemData->ID}});
  Service<DailyMissionsService>::Get().OnAddDailyMissionsDataValue(10, 1);  // a shop item bought
  if (auto* shop = ShopPanelController::Open()) shop->actionAfterClose = false;
  data->SaveData(false);
  Announce();
}

void ItemFreebiesElement::ClickWatchAd() {
  auto* ads = Ads();
  // The stock is checked before the video starts, so nobody watches one for a sold-out slot.
  if (!ads || hasClaimReward || Remaining() <= 0) return;
  ShowVideoFor(*this, adsName, &ItemFreebiesElement::OnEarnReward);
}

engine::Routine ItemFreebiesElement::OnEarnReward() {
  co_await engine::WaitForSeconds{0.15f};
  hasClaimReward = true;
  if (purchaseBtns[BtnAd]) purchaseBtns[BtnAd]->SetActive(false);
  if (purchaseBtns[BtnWait]) purchaseBtns[BtnWait]->SetActive(true);
  // Reported before ShowReward, which ends in SetUpData and there asks the ads controller for the
  // quota and cooldown as they stand after this view.
  if (auto* ads = Ads()) ads->OnWatchAdsCompleted(adsName);
  ShowReward();
  // The element stays in the shop after the reward, so the flag must be cleared for the next video
  // to be allowed.
  hasClaimReward = false;
}

// Shared by purchases and videos: takes one from the slot's stock, delivers the item and redraws
// the element. Callers must already have settled the payment, as nothing is charged here.
void ItemFreebiesElement::ShowReward() {
  auto* data = DataController::Instance();
  if (!data || !itemData) return;
  const int stock = Remaining() - 1;
  Prefs().SetInt(RemainKey(slot), std::max(stock, 0));
  const auto* row = data->GetItemDataBase(itemData->ID);
  // Items of type 202 become energy at once, by an amount looked up from their level; other items
  // go into the queue as goods to place.
  if (row && row->ItemTypeID == 202) {
    data->AddEnergy(ResourceHelper::ValueAt(ResourceHelper::Instance()->EnergyItem, row->ItemLevel), false);
  } else {
    IngameItemData item;
    item.ID = itemData->ID;
    item.ITEM_STATUS = ITEM_STATUS::NONE;
    data->AddItemInQueue(item, true);
  }
  data->SaveData(false);
  Pack pack;
  pack.Items = {{itemData->ID, "1"}};
  RewardPanelController::Spawn(pack);
  SetUpData();
}

void ItemFreebiesElement::ResetAdsCoolDown() { ResetAdsCooldown(adsName); }

void ItemFreebiesElement::OnClickInfoBtn() {
  if (itemData) ListItemInfoPanelController::Spawn(itemData->ID, nullptr);
}

// --- ItemFreebiesController -----------------------------------------------------

bool ItemFreebiesController::DrawDue(int storedSlots, double lastDraw, double now) {
  using namespace std::chrono;
  // Fewer than six usable slots forces a draw whatever the time, which covers a first run and a
  // refresh.
  if (storedSlots < 6) return true;
  const auto then = ToolHelper::ConvertFromUnixTime(lastDraw);
  const auto current = ToolHelper::ConvertFromUnixTime(now);
  const auto thenDay = floor<days>(then), nowDay = floor<days>(current);
  // A different date in either direction counts, so a clock set back to an earlier day also causes
  // a draw.
  if (thenDay != nowDay) return true;
  const auto thenHour = duration_cast<hours>(then - thenDay).count();
  const auto nowHour = duration_cast<hours>(current - nowDay).count();
  // On the same day a draw is due once noon is crossed. Offers drawn at 09:30 hold at 11:59 and
  // are replaced from 12:00; those drawn at 12:05 last until the date changes.
  return thenHour <= 11 && nowHour >= 12;
}

void ItemFreebiesController::Start() {
  if (auto* timer = GlobalTimer::Instance()) timer->SubcribeITimer(this);
  // The offers come first, then the refresh button's own state.
  GenerateItems();
  SetUpData();
}

void ItemFreebiesController::OnDestroy() {
  // The timer was given a raw pointer to this object, so it must be unsubscribed before the object
  // goes.
  if (auto* timer = GlobalTimer::Instance()) timer->UnSubcribeITimer(this);
}

// Restores the stored offers or draws new ones, then sets up the six elements either way. The
// slots hold pointers into itemsConfig, so that table must not change while this runs.
void ItemFreebiesController::GenerateItems() {
  auto* data = DataController::Instance();
  if (!data || !data->gameData) return;
  auto& prefs = Prefs();
  const auto& table = data->itemsConfig;
  auto rowOf = [&](const std::string& id) -> const ShopItemConfig* {
    for (const auto& row : table) {
      if (row.ID == id) return &row;
    }
    return nullptr;
  };
  // A stored offer whose row left the table counts as missing, so a draw is due.
  std::vector<const ShopItemConfig*> stored;
  // Stops at the first gap: if slot 2 is missing, only two rows are collected, and DrawDue then
  // asks for a full new set.
  for (int i = 0; i < 6; ++i) {
    if (!prefs.HasKey(ItemFreebiesElement::ItemKey(i))) break;
    const auto* row = rowOf(prefs.GetString(ItemFreebiesElement::ItemKey(i)));
    if (!row) break;
    stored.push_back(row);
  }
  // A changed version drops the stored offers, which forces one draw under the new number.
  if (prefs.GetInt(kVersionKey, 0) != kVersion) {
    stored.clear();
    prefs.SetInt(kVersionKey, kVersion);
  }
  const double now = ToolHelper::ConvertToUnixTimeNow();
  std::array<const ShopItemConfig*, 6> slots{};
  if (!DrawDue(static_cast<int>(stored.size()), prefs.GetFloat(kTimeStampKey, 0.f), now)) {
    // Indexing is within bounds here, because DrawDue returns true for fewer than six stored rows.
    for (int i = 0; i < 6; ++i) slots[i] = stored[i];
  } else {
    prefs.SetFloat(kTimeStampKey, static_cast<float>(now));
    std::vector<const ShopItemConfig*> adList, coinList, gemList;
    for (const auto& row : table) {
      // Rows above the player's level are left out. One row may enter several lists, since each
      // way of paying is tested separately.
      if (row.LevelThreshold > data->Level()) continue;
      if (row.Ads == 1) adList.push_back(&row);
      if (row.GetCost("Coin")) coinList.push_back(&row);
      if (row.GetCost("Gem")) gemList.push_back(&row);
    }
    std::vector<const ShopItemConfig*> needed;
    for (const auto* row : gemList) {
      const auto* kind = data->GetItemDataBase(row->ID);
      // A row also counts as needed when an order asks for the item named by its MergeID; an empty
      // or "0" MergeID names none.
      const bool mergeNeeded = kind && !kind->MergeID.empty() && kind->MergeID != "0" &&
                               IsMainTaskRequiredItemID(*data, kind->MergeID);
      if (IsMainTaskRequiredItemID(*data, row->ID) || mergeNeeded) needed.push_back(row);
    }
    // If any gem row helps an active order, the gem slots draw from those rows alone; otherwise
    // they keep the full list.
    if (!needed.empty()) gemList = needed;
    std::vector<int> types;
    // Slot 0 is for a video, 1 and 2 for gems, 3 to 5 for coins. The currencies array used below
    // has to follow the same order.
    slots[0] = Draw(adList);
    slots[1] = Draw(gemList);
    slots[2] = Draw(gemList);
    // The types already on offer are noted so that the coin slots try to avoid them.
    for (int i = 0; i < 3; ++i) {
      if (slots[i]) types.push_back(slots[i]->Type_ID);
    }
    // The counter spans all three coin slots. If every coin row has a type already shown, slot 3
    // uses up the 99 draws, and slots 4 and 5 each accept their first.
    int draws = 0;
    for (int i = 3; i < 6; ++i) {
      const ShopItemConfig* row = nullptr;
      // After 98 draws a repeated type is taken as it comes.
      do {
        row = Draw(coinList);
        ++draws;
      } while (row && draws < 99 && std::find(types.begin(), types.end(), row->Type_ID) != types.end());
      slots[i] = row;
      if (row) types.push_back(row->Type_ID);
    }
    for (int i = 0; i < 6; ++i) {
      if (slots[i]) {
        prefs.SetString(ItemFreebiesElement::ItemKey(i), slots[i]->ID);
        prefs.SetInt(ItemFreebiesElement::RemainKey(i), slots[i]->Limit);
      } else {
        // Without its key an empty slot reads as a gap, so the next call draws again.
        prefs.DeleteKey(ItemFreebiesElement::ItemKey(i));
      }
    }
  }
  for (int i = 0; i < 6; ++i) {
    auto* element = itemElements[i];
    if (!element) continue;
    // An empty candidate list leaves its slot hidden.
    if (!slots[i]) {
      element->gameObject()->SetActive(false);
      continue;
    }
    element->Init(*slots[i], currencies[i]);
  }
  prefs.Save();
}

// A missing quota or video hides the refresh button altogether, while a cooldown leaves it visible
// but disabled, with the countdown in place of the free label.
void ItemFreebiesController::SetUpData() {
  if (refreshQuotaLeft) refreshQuotaLeft->text = std::to_string(AdsQuotaLeft(adsName));
  auto* ads = Ads();
  if (!watchAdsBtn) return;
  if (!(ads && ads->CanShowAdsWithQuota(adsName) && ads->IsRewardVideoAdsReady())) {
    watchAdsBtn->SetActive(false);
    return;
  }
  watchAdsBtn->SetActive(true);
  const bool cooling = ads->HasCooldown(adsName);
  if (getFreeText) getFreeText->SetActive(!cooling);
  if (adsCountDownText) adsCountDownText->SetActive(cooling);
  if (auto* b = watchAdsBtn->GetComponent<engine::ui::Button>()) b->interactable = !cooling;
  if (!cooling) FirebaseServiceController::Instance()->LogAdsShow(adsName);
}

void ItemFreebiesController::OnClickRefreshItemList() {
  auto* data = DataController::Instance();
  if (!data || !data->gameData) return;
  if (data->Gem() < kRefreshGems) {
    if (auto* shop = ShopPanelController::Open()) shop->ChooseShopElement("GemsShop");
    return;
  }
  data->SetGem(data->Gem() - kRefreshGems);
  FirebaseServiceController::Instance()->LogSpend("gem", kRefreshGems, "gem_shop_refresh");
  // The payment is saved before the offers are replaced.
  data->SaveData(false);
  Announce();
  RefreshItemList();
}

void ItemFreebiesController::ClickWatchAd() {
  auto* ads = Ads();
  if (!ads || hasClaimReward) return;
  ShowVideoFor(*this, adsName, &ItemFreebiesController::OnEarnReward);
}

engine::Routine ItemFreebiesController::OnEarnReward() {
  co_await engine::WaitForSeconds{0.15f};
  hasClaimReward = true;
  if (auto* ads = Ads()) ads->OnWatchAdsCompleted(adsName);
  RefreshItemList();
  // The view just reported may have changed the quota and cooldown, so the button is worked out
  // again.
  SetUpData();
  hasClaimReward = false;
}

void ItemFreebiesController::RefreshItemList() {
  auto& prefs = Prefs();
  // Moves the stamp back a full day, so the date differs and DrawDue answers yes; the keys erased
  // below would force the draw as well.
  prefs.SetFloat(kTimeStampKey, static_cast<float>(ToolHelper::ConvertToUnixTimeNow() - 86400.0));
  // Element 0 holds the video offer, so clearing its cooldown lets the newly drawn item be claimed
  // without the old wait.
  if (itemElements[0]) itemElements[0]->ResetAdsCoolDown();
  for (int i = 0; i < 6; ++i) {
    prefs.DeleteKey(ItemFreebiesElement::ItemKey(i));
    prefs.DeleteKey(ItemFreebiesElement::RemainKey(i));
  }
  prefs.Save();
  GenerateItems();
}

void ItemFreebiesController::OnTick() {
  // Nothing is done while the countdown is hidden, so ticks cost little outside a cooldown.
  if (!adsCountDownText || !adsCountDownText->activeInHierarchy()) return;
  const int seconds = AdsCooldownSeconds(adsName);
  if (seconds <= 0) {
    // At the end of the cooldown this hides the countdown, which also stops further work on later
    // ticks.
    SetUpData();
  } else if (refreshtxtLeft) {
    // Shows one second less than is left, as the elements' own countdown does: 90 left displays
    // the clock text of 89.
    refreshtxtLeft->text = OfferTime::ClockText(seconds - 1);
  }
}

}  // namespace mk
