/*
 * Builds the whole shop panel in code: the popup frame, the currency counters, the three tab
 * buttons and the tiles of the gems, coins and items tabs. BuildShopPanel runs the sequence, and
 * the small builders above it each make one kind of tile. Such a builder gets an inactive tile
 * from Tile, adds the component that runs the offer, fills its fields, binds the buttons to its
 * methods and then switches the tile on, though the freebie tiles stay off for their controller to
 * show. Tile and TileButton share gTileSize, so a tile's buttons must be made before the next tile
 * is begun.
 */
#include "monetization/shop/ShopContent.h"

#include <fmt/format.h>

#include <functional>

#include "core/segment/AdPlacements.h"
#include "monetization/shop/CurrencyPopups.h"
#include "monetization/shop/Freebies.h"
#include "monetization/shop/ShopElements.h"
#include "monetization/shop/ShopPanelController.h"
#include "monetization/store/Pack.h"
#include "monetization/store/PackController.h"
#include "monetization/store/WexelIAPButton.h"
#include "platform/Scene.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/cell/DisplayItem.h"
#include "ui/popup/PopupView.h"

namespace mk {

namespace {

namespace ui = engine::ui::factory;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::art::kInterfaceAtlas;

// Where a tile stands: three columns under the counters and tabs; the items
// tab packs four rows of smaller tiles.
struct Place {
  Vec2 at;
  Vec2 size;
};
// Index 4 gives column 1 and row 1, so x is 0 and y is 330 - 390 = -60. The division by 3 must
// stay an integer one, or the tiles of one row would step downwards. The steps leave gaps of 20
// between columns and 30 between rows.
Place Slot(int index) {
  return {{-320.f + 320.f * (index % 3), 330.f - 390.f * (index / 3)}, {300.f, 360.f}};
}
// The rows stand at 440, 145, -150 and -445, with 15 between tiles. Daily supplies take indexes 0
// to 2, freebies 3 to 8 and boxes 9 to 11, so a new tile needs an index outside these.
Place ItemSlot(int index) {
  return {{-320.f + 320.f * (index % 3), 440.f - 295.f * (index / 3)}, {300.f, 280.f}};
}

// The tile being built: buttons sit at its foot.
Vec2 gTileSize{300.f, 360.f};

// What a builder still needs after Tile returns: the object to put components on, the icon as a
// starting point for effects, and the caption, which some components rewrite at run time.
struct TileParts {
  GameObject* tile = nullptr;
  GameObject* icon = nullptr;
  engine::ui::Text* caption = nullptr;
};

// A tile with an icon and a caption, built inactive so its components wake with their fields set.
TileParts Tile(GameObject* parent, std::string name, Place place, const std::string& icon,
               const std::string& caption) {
  auto* tile = ui::MakeImage(parent, std::move(name), kInterfaceAtlas, "panel_dark", {0.5f, 0.5f}, place.at,
                             place.size);
  tile->type = engine::ui::Image::Type::Sliced;
  // TileButton reads this size instead of taking it as an argument. A button made after another
  // Tile call would be placed by the later tile's height.
  gTileSize = place.size;
  const float h = place.size.y;
  TileParts parts;
  parts.tile = tile->gameObject();
  // The icon follows the tile's height: 360 gives 151.2 and 280 gives 117.6. The cap of 170 would
  // only matter for tiles taller than about 404.
  const float iconSize = std::min(170.f, h * 0.42f);
  auto* image = ui::MakeImage(parts.tile, "Icon", DisplayItem::kIconAtlas, icon, {0.5f, 0.5f},
                              {0.f, h * 0.17f}, {iconSize, iconSize});
  // The icon is decoration and should not catch touches meant for what lies under it.
  image->raycastTarget = false;
  parts.icon = image->gameObject();
  parts.caption =
      popup::Label(parts.tile, "Caption", caption, h < 300.f ? 32.f : 40.f, {0.f, -h * 0.15f}, {280.f, 56.f});
  parts.caption->bold = true;
  // The caller has to switch the tile on once it is wired, or the offer stays invisible.
  parts.tile->SetActive(false);
  return parts;
}

// Puts the button 36 percent of the height below the centre: -129.6 on a tile 360 high, -100.8 on
// one 280 high. Buttons of the same tile therefore land on the same spot, and the tile's component
// decides which of them is active.
engine::ui::Button* TileButton(GameObject* tile, std::string name, std::string label,
                               std::string_view sprite) {
  return popup::Button(tile, std::move(name), std::move(label), sprite, {0.f, -gTileSize.y * 0.36f},
                       {250.f, 80.f});
}

// The builders call this while the tile is still inactive, to hand a button's label to the
// component that will write a price or a countdown into it.
engine::ui::Text* ButtonText(engine::ui::Button* button) {
  return button->gameObject()->GetComponentInChildren<engine::ui::Text>(true);
}

// A real-money pack: the store button with the pack handler on its tile.
void StorePackTile(GameObject* parent, int index, const Pack& pack, const std::string& icon) {
  // Only the first item of the pack makes the caption, for example x100 for a value of 100. A pack
  // without items gets an empty caption instead of a read past the end of the list.
  const std::string amount = pack.Items.empty() ? "" : "x" + pack.Items.front().Value;
  auto* tile = Tile(parent, pack.PackName, Slot(index), icon, amount).tile;
  // Two decimals are kept, so a price of 5 reads $5.00. The same label is passed to the store
  // button below as its price text.
  auto* button = TileButton(tile, "BtnBuy", fmt::format("${:.2f}", pack.Price), "btn_green");
  auto* iap = button->gameObject()->AddComponent<WexelIAPButton>();
  iap->productId = pack.PackID;
  iap->priceTextTMP = ButtonText(button);
  auto* controller = tile->AddComponent<PackController>();
  controller->packWhere = "shop";
  tile->SetActive(true);
}

// The tile's component keeps the rolled amount under a preference key made from adsName, so two
// free-video tiles need different placements or they would share one amount.
void FreeVideoTile(GameObject* parent, int index, const std::string& adsName, const std::string& itemId,
                   int min, int max, const std::string& icon) {
  // The caption starts empty because the element writes the rolled amount into it when it sets
  // itself up.
  const auto parts = Tile(parent, "Free" + itemId, Slot(index), icon, "");
  auto* tile = parts.tile;
  auto* element = tile->AddComponent<GemCoinShopElement>();
  element->adsName = adsName;
  element->itemId = itemId;
  element->rewardValueMin = min;
  element->rewardValueMax = max;
  element->rewardValueText = parts.caption;
  auto* watch = TileButton(tile, "WatchAdsBtn", popup::Tr("txt_free", "Free"), "btn_blue");
  popup::Bind<GemCoinShopElement>(watch, element, [](GemCoinShopElement& e) { e.ClickWatchAd(); });
  element->watchAdsBtn = watch->gameObject();
  // Lies exactly over the watch button. The element's SetUpData shows this one during a cooldown
  // and the other one otherwise, and the countdown is written into this label.
  auto* wait = TileButton(tile, "WaitBtn", "", "btn_gray");
  wait->interactable = false;
  element->waitBtn = wait->gameObject();
  element->countDownText = ButtonText(wait);
  // The quota label needs a frame of its own: SetUpData switches the label's parent on and off,
  // and with the label directly on the tile that would hide the whole offer.
  auto* quota =
      ui::MakeImage(tile, "Quota", kInterfaceAtlas, "bar_bg", {1.f, 1.f}, {-20.f, -20.f}, {90.f, 50.f});
  element->freeQuotaLeft =
      popup::Label(quota->gameObject(), "FreeQuotaLeft", "", 32.f, {0.f, 0.f}, {90.f, 50.f}, Color::White());
  tile->SetActive(true);
}

// The cost and the reward feed both the texts and the component's fields, so what the tile shows
// and what the purchase does come from the same two numbers.
void CashPackTile(GameObject* parent, int index, int gems, int coins) {
  const auto parts =
      Tile(parent, fmt::format("CashPack{}", gems), Slot(index), "icon_gold", fmt::format("x{}", coins));
  auto* element = parts.tile->AddComponent<CashPackController>();
  element->cost = gems;
  element->reward = coins;
  // The purchase uses the icon's position as the starting point of the flying coins.
  element->icon = parts.icon;
  auto* buy = TileButton(parts.tile, "BtnBuy", fmt::format("{} gems", gems), "btn_green");
  popup::Bind<CashPackController>(buy, element, [](CashPackController& e) { e.OnBtnBuyClick(); });
  parts.tile->SetActive(true);
}

// The id serves as the object's name, the icon's name, the translation key and the item that is
// bought, so it must be a valid item id as well as have its art.
void BoxTile(GameObject* parent, int index, const std::string& boxId) {
  auto* tile =
      Tile(parent, "Box_" + boxId, ItemSlot(index), "icon_" + boxId, popup::Tr("name_" + boxId, "Chest"))
          .tile;
  auto* element = tile->AddComponent<BoxesShopElement>();
  element->boxId = boxId;
  // The label stays empty here because the price depends on how many of this box were bought
  // before; the element fills it in when it starts.
  auto* buy = TileButton(tile, "BtnBuy", "", "btn_yellow");
  popup::CurrencyIcon(buy->gameObject(), "icon_gold");
  element->costText = ButtonText(buy);
  popup::Bind<BoxesShopElement>(buy, element, [](BoxesShopElement& e) { e.OnClickPurchaseBtn(); });
  tile->SetActive(true);
}

// How a daily supply is taken.
enum class Take { Free, Video, Coins };

// Makes three buttons on one spot: claim, taken and gems. DailyOfferElement::SetUpData chooses
// among them from the day's mark and, for video offers, from whether a video is ready. The coins
// argument matters only with Take::Coins.
GameObject* DailyTile(GameObject* parent, std::string name, int index, const std::string& adsName,
                      const std::string& itemId, Take take, int coins = 0) {
  const auto parts = Tile(parent, std::move(name), ItemSlot(index), "icon_" + itemId, "");
  auto* tile = parts.tile;
  auto* element = tile->AddComponent<DailyOfferElement>();
  // This name is also the preference key that holds the day the offer was taken. Tiles with the
  // same name are thus taken together: the free crate appears in all three tiers under one name,
  // so a change of tier does not bring a second crate that day.
  element->adsName = adsName;
  element->itemId = itemId;
  element->isAdsReward = take == Take::Video;
  element->countDownText = parts.caption;
  const char* label = take == Take::Free ? "Free" : take == Take::Video ? "Video" : "";
  // A coin offer shows its bare price, 60 for example, with the coin icon added below; the other
  // two kinds show a translated word.
  auto* claim =
      TileButton(tile, "ClaimBtn",
                 take == Take::Coins ? std::to_string(coins)
                                     : popup::Tr(take == Take::Free ? "txt_free" : "txt_video", label),
                 take == Take::Video ? "btn_blue" : "btn_green");
  if (take == Take::Coins) popup::CurrencyIcon(claim->gameObject(), "icon_gold");
  if (take == Take::Free) {
    popup::Bind<DailyOfferElement>(claim, element, [](DailyOfferElement& e) { e.OnClickFreeBtn(); });
  } else if (take == Take::Video) {
    popup::Bind<DailyOfferElement>(claim, element, [](DailyOfferElement& e) { e.ClickWatchAd(); });
  } else {
    // The price is captured by value because the handler runs long after this function has
    // returned.
    popup::Bind<DailyOfferElement>(claim, element,
                                   [coins](DailyOfferElement& e) { e.OnClickCoinBtn(coins); });
  }
  element->claimBtn = claim->gameObject();
  auto* done = TileButton(tile, "DisableBtn", popup::Tr("txt_taken", "Taken"), "btn_gray");
  done->interactable = false;
  element->disableBtn = done->gameObject();
  // Built for every kind of supply, but SetUpData shows it only for a video offer that is still
  // open while no video is ready.
  auto* gem = TileButton(tile, "GemBtn", fmt::format("{} gems", DailyOfferElement::kGemPrice), "btn_green");
  popup::Bind<DailyOfferElement>(gem, element, [](DailyOfferElement& e) { e.OnBtnGemClick(); });
  element->gemBtn = gem->gameObject();
  tile->SetActive(true);
  // The tile is returned so that the panel's controller can keep hold of the variants that share
  // one place.
  return tile;
}

// Slots 0 to 5 go to grid indexes 3 to 8, the two middle rows. Icon and caption are left blank
// since the offer is not known yet.
ItemFreebiesElement* FreebieTile(GameObject* parent, int slot) {
  const auto parts = Tile(parent, fmt::format("Freebie{}", slot), ItemSlot(3 + slot), "", "");
  auto* element = parts.tile->AddComponent<ItemFreebiesElement>();
  element->slot = slot;
  auto* frame = ui::MakeImage(parts.tile, "BoxLimit", kInterfaceAtlas, "bar_bg", {1.f, 1.f}, {-16.f, -16.f},
                              {80.f, 48.f});
  // The frame only marks the stock's place; the number is what shows.
  frame->color.a = 0.f;
  element->boxLimit = frame->gameObject();
  element->amountLeft = popup::Label(parts.tile, "AmountLeft", "", 32.f, {105.f, 100.f}, {80.f, 48.f});
  struct Choice {
    const char* name;
    const char* sprite;
    std::function<void(ItemFreebiesElement&)> action;
  } choices[] = {{"BtnCoin", "btn_yellow", [](ItemFreebiesElement& e) { e.OnClickPurchaseBtn(); }},
                 {"BtnGem", "btn_green", [](ItemFreebiesElement& e) { e.OnClickPurchaseBtn(); }},
                 {"BtnAd", "btn_blue", [](ItemFreebiesElement& e) { e.ClickWatchAd(); }},
                 {"BtnWait", "btn_gray", nullptr}};
  // The order of the choices must match ButtonIndex, because the loop index is used as the index
  // into purchaseBtns. The first three also agree with the values of Currency.
  for (int i = 0; i < 4; ++i) {
    auto* button = TileButton(parts.tile, choices[i].name, i == 2 ? popup::Tr("txt_video", "Video") : "",
                              choices[i].sprite);
    // The waiting button has an empty action and gets no handler; its label serves as the
    // countdown instead.
    if (choices[i].action) popup::Bind<ItemFreebiesElement>(button, element, choices[i].action);
    if (i < 2) popup::CurrencyIcon(button->gameObject(), i == 0 ? "icon_gold" : "icon_Gem");
    if (i == 3) element->countDownText = ButtonText(button);
    element->purchaseBtns[i] = button->gameObject();
    // All four start hidden, as they share one spot and the right one depends on the offer's
    // currency and state.
    button->gameObject()->SetActive(false);
  }
  // The controller shows the slot once it has an offer.
  return element;
}

void BuildFreebies(GameObject* items) {
  auto* holder = engine::ui::RectTransform::Create("ItemFreebies", items);
  holder->Stretch();
  // Switched off while it is being filled, so that the controller does not start before its six
  // elements and its buttons are in place. The last line of the function switches it on.
  holder->gameObject()->SetActive(false);
  auto* controller = holder->gameObject()->AddComponent<ItemFreebiesController>();
  for (int slot = 0; slot < 6; ++slot)
    controller->itemElements[slot] = FreebieTile(holder->gameObject(), slot);
  auto* gems = popup::Button(holder->gameObject(), "BtnRefresh",
                             fmt::format("{} gems", ItemFreebiesController::kRefreshGems), "btn_green",
                             {330.f, 615.f}, {250.f, 64.f});
  popup::Bind<ItemFreebiesController>(gems, controller,
                                      [](ItemFreebiesController& c) { c.OnClickRefreshItemList(); });
  auto* video =
      popup::Button(holder->gameObject(), "BtnRefreshVideo", "", "btn_blue", {20.f, 615.f}, {250.f, 64.f});
  popup::Bind<ItemFreebiesController>(video, controller, [](ItemFreebiesController& c) { c.ClickWatchAd(); });
  controller->watchAdsBtn = video->gameObject();
  controller->getFreeText =
      popup::Label(video->gameObject(), "GetFreeText", popup::Tr("txt_refresh", "Refresh"), 32.f, {},
                   {240.f, 60.f}, Color::White())
          ->gameObject();
  // Shares the video button with the refresh text and the same position. The controller gets it
  // twice, as an object to show or hide and as a text to write the time into.
  auto* countdown =
      popup::Label(video->gameObject(), "AdsCountDownText", "", 32.f, {}, {240.f, 60.f}, Color::White());
  controller->adsCountDownText = countdown->gameObject();
  controller->refreshtxtLeft = countdown;
  controller->refreshQuotaLeft =
      popup::Label(holder->gameObject(), "RefreshQuotaLeft", "", 28.f, {180.f, 615.f}, {50.f, 50.f});
  holder->gameObject()->SetActive(true);
}

// A full-size, empty holder, so that children placed in it use the same coordinates as in its
// parent, and a set of tiles can be switched as one.
GameObject* Group(GameObject* parent, std::string name) {
  auto* rt = engine::ui::RectTransform::Create(std::move(name), parent);
  rt->Stretch();
  return rt->gameObject();
}

// Tab i must stand for shopElements[i], in the order gems, coins, items, since the index is all
// the click handler passes on.
void BuildTabs(ShopPanelController& shop, GameObject* panel) {
  const char* labels[] = {"Gems", "Coins", "Items"};
  const char* keys[] = {"txt_shop_gems", "txt_shop_coins", "txt_shop_items"};
  for (int i = 0; i < 3; ++i) {
    const Vec2 at{-320.f + 320.f * i, 600.f};
    auto* tab = popup::Button(panel, fmt::format("Tab{}", i + 1), "", "btn_gray", at, {300.f, 100.f});
    // The two pictures cover the button and are handed to the controller as the tab's unselected
    // and selected looks. The label is made after them.
    shop.tabOff[i] =
        ui::MakeImage(tab->gameObject(), "Off", kInterfaceAtlas, "btn_gray", {0.5f, 0.5f}, {}, {300.f, 100.f})
            ->gameObject();
    shop.tabOn[i] = ui::MakeImage(tab->gameObject(), "On", kInterfaceAtlas, "btn_yellow", {0.5f, 0.5f}, {},
                                  {300.f, 100.f})
                        ->gameObject();
    popup::Label(tab->gameObject(), "TabLabel", popup::Tr(keys[i], labels[i]), 44.f, {}, {280.f, 90.f},
                 Color::White())
        ->bold = true;
    popup::Bind<ShopPanelController>(tab, &shop, [i](ShopPanelController& s) { s.OnTabClick(i); });
  }
  // Stands at the upper right corner of the items tab, whose centre is at 320, 600. It is a child
  // of the panel, not of the tab button.
  auto* badge = ui::MakeImage(panel, "PigNotification", kInterfaceAtlas, "dot_red", {0.5f, 0.5f},
                              {450.f, 640.f}, {44.f, 44.f});
  shop.pigNotification.push_back(badge->gameObject());
}

// Creates the counters with empty texts and passes them to the controller, which owns the values
// shown. The order of the table has to agree with the three assignments at the end.
void BuildCounters(ShopPanelController& shop, GameObject* panel) {
  struct Counter {
    const char* name;
    const char* icon;
    float x;
  } counters[] = {{"Ruby", "icon_Gem", -320.f}, {"Coin", "icon_gold", 0.f}, {"Energy", "icon_Energy", 320.f}};
  engine::ui::Text* texts[3]{};
  for (int i = 0; i < 3; ++i) {
    auto* back = ui::MakeImage(panel, std::string(counters[i].name) + "Counter", kInterfaceAtlas, "bar_bg",
                               {0.5f, 0.5f}, {counters[i].x, 730.f}, {280.f, 80.f});
    back->type = engine::ui::Image::Type::Sliced;
    auto* icon = ui::MakeImage(back->gameObject(), "Icon", DisplayItem::kIconAtlas, counters[i].icon,
                               {0.f, 0.5f}, {-10.f, 0.f}, {90.f, 90.f});
    // Only the energy counter's icon is handed on; the other two are not needed after this.
    if (i == 2) shop.energyIcon = icon;
    texts[i] = popup::Label(back->gameObject(), std::string(counters[i].name) + "Text", "", 40.f, {25.f, 0.f},
                            {200.f, 70.f}, Color::White());
  }
  shop.rubyText = texts[0];
  shop.coinText = texts[1];
  shop.energyText = texts[2];
}

}  // namespace

// Adds the controller first and then fills its fields as the parts are made, so its arrays are
// complete only when this function returns.
ShopPanelController* BuildShopPanel() {
  PopupView view = PopupView::Build(ShopPanelController::kObjectName, popup::Tr("txt_shop", "Shop"),
                                    {1040.f, 1700.f}, true);
  auto* shop = view.root->AddComponent<ShopPanelController>();
  BuildCounters(*shop, view.panel);
  BuildTabs(*shop, view.panel);
  auto* content = Group(view.panel, "Content");
  // Gives the content its own area, 120 below the panel's centre. Tile positions are relative to
  // it: a tile at y 330 stands at 210 in the panel.
  content->GetComponent<engine::ui::RectTransform>()->Place({0.5f, 0.5f}, {0.f, -120.f}, {1000.f, 1200.f});
  for (int i = 0; i < 3; ++i) shop->shopElements[i] = Group(content, ShopPanelController::kTabNames[i]);

  // Gems: a free video, then the gem packs of the catalogue.
  const auto catalogue = IAPPackHelper::Catalogue();
  FreeVideoTile(shop->shopElements[0], 0, AdPlacements::Gem, "Gem", 5, 11, "icon_Gem");
  // Slot 0 holds the free video.
  int slot = 1;
  for (int n = 1; n <= 6 && slot < 9; ++n) {
    // A pack the catalogue does not know is skipped without using up a slot, so the tiles close up
    // and leave no hole.
    if (const auto* pack = catalogue.GetPackById(fmt::format("com.marigold.kitchen.gempack{}", n))) {
      // Packs 4, 5 and 6 share the fourth picture.
      StorePackTile(shop->shopElements[0], slot++, *pack, fmt::format("icon_206_4_{}", std::min(n, 4)));
    }
  }
  // Coins: a free video, gems for coins, then the coin packs.
  FreeVideoTile(shop->shopElements[1], 0, AdPlacements::Coin, "Coin", 50, 151, "icon_gold");
  // The larger exchange is slightly better: 26 coins for a gem here, 27 in the next one.
  CashPackTile(shop->shopElements[1], 1, 10, 260);
  CashPackTile(shop->shopElements[1], 2, 50, 1350);
  // Slots 0 to 2 are taken by the video and the two exchanges, so the coin packs begin on the
  // second row.
  slot = 3;
  for (int n = 1; n <= 4; ++n) {
    if (const auto* pack = catalogue.GetPackById(fmt::format("com.marigold.kitchen.coinpack{}", n))) {
      // Pack 1 starts at picture 3 and pack 4 reaches picture 6.
      StorePackTile(shop->shopElements[1], slot++, *pack, fmt::format("icon_204_4_{}", std::min(n + 2, 6)));
    }
  }
  // Items: the daily supplies of the player's tier, then chests for coins.
  auto* items = shop->shopElements[2];
  // The three groups are all built, on the same three places, and stored by tier so that the
  // controller can switch between them.
  for (int tier = 0; tier < 3; ++tier) {
    auto* group = Group(items, fmt::format("DailySupplies{}", tier));
    shop->DailySupplies[tier] = group;
    DailyTile(group, "FreeCrate", 0, AdPlacements::GetFree, "205_7_2", Take::Free);
    // The price grows with the tier: 60, 120 and 180 coins, with pictures 1, 2 and 3.
    DailyTile(group, "CoinJar", 1, AdPlacements::CoinDaily[static_cast<size_t>(tier)],
              fmt::format("203_7_{}", tier + 1), Take::Coins, 60 * (tier + 1));
    if (tier == 0) {
      DailyTile(group, "VideoSkip", 2, AdPlacements::DailySkip, "209_4_2", Take::Video);
    } else if (tier == 1) {
      // This tile and the next one occupy the same place, so the controller keeps each of them by
      // name. The third tier does the same with three tiles.
      shop->DailySupplies1_21 =
          DailyTile(group, "DailySupplies1_21", 2, AdPlacements::EnergyChest, "201_7_2", Take::Video);
      shop->DailySupplies1_22 =
          DailyTile(group, "DailySupplies1_22", 2, AdPlacements::EnergyChest1, "201_7_3", Take::Video);
    } else {
      shop->DailySupplies2_21 =
          DailyTile(group, "DailySupplies2_21", 2, AdPlacements::EnergyChest, "201_7_2", Take::Video);
      shop->DailySupplies2_22 =
          DailyTile(group, "DailySupplies2_22", 2, AdPlacements::EnergyChest2_22, "201_7_3", Take::Video);
      shop->DailySupplies2_23 =
          DailyTile(group, "DailySupplies2_23", 2, AdPlacements::EnergyChest2_23, "201_7_3", Take::Video);
    }
  }
  shop->txtDailyCountdown =
      popup::Label(items, "TxtDailyCountdown", "", 38.f, {-300.f, 615.f}, {340.f, 60.f});
  BuildFreebies(items);
  // The chests fill the last row, below the six freebies.
  BoxTile(items, 9, "101_6_1");
  BoxTile(items, 10, "107_6_1");
  BoxTile(items, 11, "101_6_2");
  popup::Bind<ShopPanelController>(view.close, shop, [](ShopPanelController& s) { s.OnClickClose(); });
  return shop;
}

}  // namespace mk
