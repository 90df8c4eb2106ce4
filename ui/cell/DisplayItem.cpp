/*
 * Builds the item cell, fills it and sells from it. Create makes the parts once, and SetUpData
 * then loads them for an id and can be called again to reuse the cell. It copies the matching shop
 * row into itemData, from which CheckSaleItem decides whether the sale tag shows. A click on the
 * tag checks the offer afresh, takes the gems, lowers the stock and delivers the item. The stock
 * lives in the preference store by freebies slot, not in the cell, so cells with the same id draw
 * on one count.
 */
#include "ui/cell/DisplayItem.h"

#include "core/config/FirebaseServiceController.h"
#include "core/data/Pack.h"
#include "core/registry/ResourceHelper.h"
#include "core/services/HubServices.h"
#include "core/store/DataController.h"
#include "core/store/PreferenceKeys.h"
#include "platform/Localization.h"
#include "platform/PreferenceStore.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/Palette.h"
#include "ui/ShellArt.h"
#include "ui/hub/UIController.h"
#include "ui/popup/PopupView.h"
#include "ui/reward/RewardPanelController.h"

namespace mk {
namespace {

namespace ui = engine::ui::factory;
using engine::Vec2;

// Returns the piece at `index` between underscores, or "" if there are too few. Part("icon_Gem_3",
// 1) finds the first '_' at 4, starts at 5, finds the next at 8 and returns "Gem".
std::string Part(const std::string& text, int index) {
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = text.find('_', start);
    if (start == std::string::npos) return "";
    ++start;
  }
  const std::size_t end = text.find('_', start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Compares the whole second piece, so "icon_Energy" matches and "icon_UnlimitedEnergy" does not.
bool IsEventCurrency(const std::string& iconName) {
  const std::string second = Part(iconName, 1);
  for (const char* key : {"Gem", "Coin", "Energy", "UprgadeEnergy", "NewCustomer", "Jackpot", "KeyEndless"}) {
    if (second == key) return true;
  }
  return false;
}

// The reference may be empty, as BtnInfo is when the cell was created without an info button; then
// nothing happens.
void SetShown(const engine::Ref<engine::GameObject>& ref, bool shown) {
  if (auto* go = ref.Get()) go->SetActive(shown);
}

}  // namespace

DisplayItem* DisplayItem::Create(engine::GameObject* parent, std::string name, Vec2 size, bool withInfo,
                                 bool withName) {
  // Comes before the images so that the shell's sprites are in the atlases when the cell asks for
  // them. Calls after the first cost little.
  EnsureShellArt();
  auto* bg =
      ui::MakeImage(parent, std::move(name), engine::art::kInterfaceAtlas, "cell", {0.5f, 0.5f}, {}, size);
  bg->type = engine::ui::Image::Type::Sliced;
  auto* go = bg->gameObject();
  auto* cell = go->AddComponent<DisplayItem>();
  cell->backGround = bg;
  cell->image =
      ui::MakeImage(go, "Icon", engine::art::kItemAtlas, "", {0.5f, 0.5f}, {0.f, 6.f}, size * 0.78f);
  cell->image->preserveAspect = true;
  // The icon covers much of the cell, so it lets pointer events through.
  cell->image->raycastTarget = false;
  cell->txtText = ui::MakeText(go, "Text", "", size.y * 0.24f, {0.5f, 0.f}, {0.f, 4.f},
                               {size.x, size.y * 0.3f}, palette::kInk);
  cell->txtText->alignment = engine::ui::TextAnchor::MiddleCenter;
  cell->txtText->bold = true;
  if (withName) {
    cell->iconNameText = ui::MakeText(go, "Name", "", size.y * 0.18f, {0.5f, 0.f}, {0.f, -size.y * 0.22f},
                                      {size.x * 1.3f, size.y * 0.3f}, palette::kInk);
    cell->iconNameText->alignment = engine::ui::TextAnchor::MiddleCenter;
  }
  auto* marker = ui::MakeImage(go, "SubObject", engine::art::kInterfaceAtlas, "checkmark", {1.f, 0.f},
                               {-4.f, 4.f}, size * 0.3f);
  marker->raycastTarget = false;
  cell->SubObject = marker->gameObject();
  marker->gameObject()->SetActive(false);
  if (withInfo) {
    auto* info = ui::MakeButton(go, "BtnInfo", "i", "btn_blue", {1.f, 1.f}, {-4.f, -4.f}, size * 0.28f);
    cell->BtnInfo = info->gameObject();
    popup::Bind<DisplayItem>(info, cell, [](DisplayItem& c) { c.OnClick_OpenInfo(); });
  }
  auto* tag = ui::MakeImage(go, "SaleTag", engine::art::kInterfaceAtlas, "btn_yellow", {0.5f, 1.f},
                            {0.f, 10.f}, {size.x * 0.9f, size.y * 0.3f});
  tag->type = engine::ui::Image::Type::Sliced;
  // The button sits on the tag itself, so hiding the tag also takes away the way to buy.
  auto* buy = tag->gameObject()->AddComponent<engine::ui::Button>();
  buy->targetGraphic = tag;
  popup::Bind<DisplayItem>(buy, cell, [](DisplayItem& c) { c.OnClickBuyItem(); });
  cell->textPrice = ui::MakeText(tag->gameObject(), "Price", "", size.y * 0.2f, {0.5f, 0.5f}, {},
                                 {size.x * 0.9f, size.y * 0.3f}, engine::Color::White());
  cell->textPrice->alignment = engine::ui::TextAnchor::MiddleCenter;
  popup::CurrencyIcon(tag->gameObject(), "icon_Gem");
  cell->SaleTag = tag->gameObject();
  tag->gameObject()->SetActive(false);
  return cell;
}

// Cuts five characters without checking that they are "icon_": "icon_Gem" gives the key
// "name_Gem", and a name of five characters or fewer gives just "name_".
std::string DisplayItem::LocalisedName(const std::string& iconName) {
  const std::string key = "name_" + (iconName.size() > 5 ? iconName.substr(5) : std::string());
  return engine::Localization::Current().Translate(key);
}

void DisplayItem::FindShopRow() {
  // A cell reused for an id the shop does not sell forgets the old row.
  itemData.reset();
  auto* data = DataController::Existing();
  if (!data) return;
  // The row is copied, so the cell does not point into the config list. The loop runs on after a
  // match, so the last of several rows with the same id wins.
  for (const auto& row : data->itemsConfig) {
    if (row.ID == Id) itemData = row;
  }
}

// 0 means no shop row or no gem cost; OnClickBuyItem takes it as nothing to sell.
int DisplayItem::SalePrice() const {
  if (!itemData) return 0;
  const auto cost = itemData->GetCost("Gem");
  return cost ? cost->GetValueToInt() : 0;
}

// If an id sits in several slots, the lowest one is used, for the tag and for the purchase alike.
int DisplayItem::FreebieSlotOf(const std::string& id) {
  for (int i = 0; i <= 5; ++i) {
    if (engine::PreferenceStore::Current().GetString(PreferenceKeys::ActiveFreebies(i)) == id) return i;
  }
  return -1;
}

int DisplayItem::StockLeft(int slot, int limit) {
  return engine::PreferenceStore::Current().GetInt(PreferenceKeys::ActiveFreebiesRemain(slot), limit);
}

// Until the first purchase nothing is stored and `limit` counts as the stock. With a limit of 3,
// the first call writes 2, then 1, then 0, and it stays at 0.
void DisplayItem::TakeOneFromStock(int slot, int limit) {
  engine::PreferenceStore::Current().SetInt(PreferenceKeys::ActiveFreebiesRemain(slot),
                                            std::max(0, StockLeft(slot, limit) - 1));
}

void DisplayItem::CheckSaleItem() {
  auto* data = DataController::Existing();
  auto* tag = SaleTag.Get();
  if (!tag) return;
  // No gem price or no stock left, no discount to show.
  const int slot = FreebieSlotOf(Id);
  // The order of the tests matters: itemData is checked before it is read, and the slot is known
  // to be 0 or more before its stock is looked up.
  const bool onSale = data && itemData && data->CheckSaleItem(Id) && itemData->Type_ID != 204 &&
                      itemData->GetCost("Gem").has_value() && slot >= 0 &&
                      StockLeft(slot, itemData->Limit) > 0;
  tag->SetActive(onSale);
  if (onSale && textPrice) textPrice->text = std::to_string(SalePrice());
}

void DisplayItem::SetIcon(const std::string& iconName, bool setNativeImage) {
  if (!image) return;
  image->SetSprite(kIconAtlas, iconName);
  if (setNativeImage) {
    // Native size, bounded by the cell so a large drawing never spills over.
    const Vec2 box = image->rectTransform()->size();
    // Overwrites the size, which is why the box is read first. In a 170 cell the icon box starts
    // at 132.6 (170 * 0.78): a 128 drawing keeps its own size, while a 200 one is put back to
    // 132.6.
    image->SetNativeSize();
    const Vec2 native = image->rectTransform()->size();
    if (native.x > box.x || native.y > box.y) image->rectTransform()->SetSizeDelta(box);
  }
}

// Where the cell stands decides the info button: in the event screens it is hidden for event
// currencies, elsewhere for the ids "Task" and "Shop". This form leaves the marker and the
// visibility of the text as they were.
void DisplayItem::SetUpData(const std::string& iconName, const std::string& id, const std::string& text,
                            bool setNativeImage) {
  if (itemToWhere != ItemToWhere::other) {
    SetShown(BtnInfo, !IsEventCurrency(iconName));
  } else {
    SetShown(BtnInfo, id != "Task" && id != "Shop");
  }
  // Id comes first because the next two calls read it, and the shop row must be found before the
  // sale check uses it.
  Id = id;
  FindShopRow();
  CheckSaleItem();
  SetIcon(iconName, setNativeImage);
  if (iconName == "icon_QuestionMask" && backGround)
    backGround->SetSprite(engine::art::kInterfaceAtlas, boxItemOff);
  if (txtText) txtText->text = text;
  if (iconNameText) iconNameText->text = LocalisedName(iconName);
}

// Differs from the shorter form in that it also sets the marker and the visibility of the text.
// The info button ignores itemToWhere here and is hidden for "Task" alone.
void DisplayItem::SetUpData(const std::string& iconName, const std::string& id, const std::string& text,
                            bool ActiveSub, bool ActiveText, bool setNativeImage) {
  (void)setNativeImage;  // this form never resizes the icon
  Id = id;
  SetShown(BtnInfo, id != "Task");
  FindShopRow();
  CheckSaleItem();
  SetIcon(iconName, false);
  if (txtText) {
    txtText->text = text;
    txtText->gameObject()->SetActive(ActiveText);
  }
  if (iconNameText) iconNameText->text = LocalisedName(iconName);
  SetActiveSub(ActiveSub);
}

void DisplayItem::SetActiveSub(bool ActiveSub) { SetShown(SubObject, ActiveSub); }

void DisplayItem::OnClickInfoItem() {
  if (auto* hub = UIController::Current()) hub->ShowLisItemByItemTypeID(Id, nullptr);
}

// Passes this cell along, where OnClickInfoItem passes null, so the receiver can tell which cell
// asked.
void DisplayItem::OnClick_OpenInfo() {
  if (auto* hub = UIController::Current()) hub->ShowLisItemByItemTypeID(Id, this);
}

// The tests come before the first change, so a false result means that gems, stock and items are
// as they were. Being short of gems also returns false, but opens the gem shop first.
bool DisplayItem::OnClickBuyItem() {
  auto* data = DataController::Existing();
  if (!data || !data->gameData || !itemData || !data->CheckSaleItem(Id)) return false;
  const int slot = FreebieSlotOf(Id);
  const int cost = SalePrice();
  // Checked again at the click because another cell or the shop may have sold the last piece since
  // the tag was drawn.
  if (cost <= 0 || slot < 0 || StockLeft(slot, itemData->Limit) <= 0) return false;
  if (data->Gem() < cost) {
    Service<StorePopupService>::Get().OpenGemsShop();
    return false;
  }
  data->SetGem(data->Gem() - cost);
  TakeOneFromStock(slot, itemData->Limit);
  if (auto* config = FirebaseServiceController::Existing())
    config->LogSpend("gem", cost, "gem_spend_item_buy");
  FirebaseServiceController::Analytics().LogEvent("buy_item_gem", {{"source", Id}});
  const auto* row = data->GetItemDataBase(Id);
  // Items of type 202 are turned into energy at once, by an amount looked up from their level.
  // Other items go into the queue as a single piece.
  if (row && row->ItemTypeID == 202) {
    data->AddEnergy(ResourceHelper::ValueAt(ResourceHelper::Instance()->EnergyItem, row->ItemLevel), false);
  } else if (row) {
    IngameItemData item;
    item.ID = Id;
    item.ITEM_STATUS = ITEM_STATUS::NONE;
    data->AddItemInQueue(item, true);
  }
  // Saved after both the payment and the delivery, so that this save holds the two together.
  data->SaveData(false);
  // Redraws the tag from the new stock: if the last piece was just sold, the tag disappears.
  CheckSaleItem();
  Pack pack;
  pack.Items = {KeyValue(Id, "1")};
  pack.packLifeTime = 86400;
  RewardPanelController::Spawn(pack);
  return true;
}

}  // namespace mk
