#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/data/TableRecords.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace mk {

enum class ItemToWhere { other = 0, eventpass = 1, eventspin = 2, eventendless = 3 };

// The cell that shows one item or reward everywhere in the interface: its
// icon from the item atlas, a text, the localised name, an info button that
// opens the merge chain, and a sale tag with a gem price for items the shop
// sells at a discount.
class DisplayItem : public engine::Component {
 public:
  static constexpr const char* kIconAtlas = "Icon_Item.spriteatlas";

  std::string Id;
  engine::ui::Image* image = nullptr;
  engine::ui::Image* backGround = nullptr;
  engine::ui::Text* txtText = nullptr;
  engine::ui::Text* iconNameText = nullptr;
  engine::Ref<engine::GameObject> SubObject, BtnInfo, SaleTag;
  engine::ui::Text* textPrice = nullptr;
  std::string boxItemOff = "box_off";
  std::optional<ShopItemConfig> itemData;
  ItemToWhere itemToWhere = ItemToWhere::other;

  // Builds a cell under `parent`: background, icon, text, name, info button, sale tag, marker.
  static DisplayItem* Create(engine::GameObject* parent, std::string name, engine::Vec2 size,
                             bool withInfo = true, bool withName = false);

  void SetUpData(const std::string& iconName, const std::string& id, const std::string& text,
                 bool setNativeImage);
  void SetUpData(const std::string& iconName, const std::string& id, const std::string& text, bool ActiveSub,
                 bool ActiveText, bool setNativeImage);
  void CheckSaleItem();
  void SetActiveSub(bool ActiveSub);
  void OnClickInfoItem();
  void OnClick_OpenInfo();
  // Buys the discounted item with gems; false when nothing was bought.
  bool OnClickBuyItem();
  // The localised name of an icon: "name_" + the icon name after "icon_".
  static std::string LocalisedName(const std::string& iconName);
  int SalePrice() const;

  // The freebies slot (0..5) that offers `id`, or -1; its stock left ("active_freebies_slot_<i>_remain",
  // default `limit`). The shop's freebies and the item cells sell from the same stock.
  static int FreebieSlotOf(const std::string& id);
  static int StockLeft(int slot, int limit);
  static void TakeOneFromStock(int slot, int limit);

  // What a purchase that needs more gems does (the shop switches to its gem tab).

 private:
  void FindShopRow();
  void SetIcon(const std::string& iconName, bool setNativeImage);
};

}  // namespace mk
