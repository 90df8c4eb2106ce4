/*
 * Checks the popup that shows an item's merge chain and the DisplayItem cell that draws a single
 * item. The popup tests set the unlocked level and the items on the board in the save data before
 * spawning, then read the cells back through their components. The cell tests call SetUpData on a
 * cell again and again and check that its buttons, tags and price follow the latest id. Buying
 * goes through the same cell, and its effect is read from the gem and energy balances.
 */
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/cell/DisplayItem.h"
#include "ui/chain/ListItemInfoPanelController.h"
#include "ui/shell/ShellFixture.h"

namespace mk {
namespace {

class ChainPopupTest : public testing::ShellFixture {
 public:
  // The chain cells' icon names and labels.
  std::vector<std::string> Icons(ListItemInfoPanelController& popup) {
    std::vector<std::string> icons;
    for (auto& ref : popup.itemInfoItemControllers) {
      auto* cell = ref->GetComponent<ListItemInfoItemController>()->cell;
      icons.push_back(cell->Id);
    }
    return icons;
  }
  void Unlock(int chain, int level) {
    // Replaces the whole list, so the given chain is the only one with an unlocked level; both
    // numbers are stored as text.
    data_.gameData->CurrentUnlockItemLevel = {KeyValue(std::to_string(chain), std::to_string(level))};
  }
};

TEST_F(ChainPopupTest, LockedLevelsAreQuestionMarksAndTheProducersOnTheBoardAreListed) {
  // Level 3 of chain 2 is unlocked, so cells 0 to 2 show their items and cells 3 to 9 the question
  // mark.
  Unlock(2, 3);
  data_.gameData->IIDOnBoard.clear();
  // The ids are out of order, one is repeated and five are distinct, so sorting, removal of
  // repeats and the limit of three each have something to do.
  for (const char* id : {"1_2_4", "1_2_6", "1_2_4", "1_2_5", "1_2_7", "1_2_8"}) {
    data_.gameData->IIDOnBoard.emplace_back(id, Point{0, 0});
  }
  auto* popup = ListItemInfoPanelController::Spawn("2_1_2", nullptr);
  const auto icons = Icons(*popup);
  ASSERT_EQ(icons.size(), 10u);
  EXPECT_EQ(icons[0], "2_1_1");
  EXPECT_EQ(icons[2], "2_1_3");
  for (std::size_t i = 3; i < icons.size(); ++i) EXPECT_EQ(icons[i], "QuestionMask") << i;
  // Arrows in rows of four: none after the 4th, the 8th and the last cell.
  std::vector<bool> arrows;
  for (auto& ref : popup->itemInfoItemControllers) {
    arrows.push_back(ref->GetComponent<ListItemInfoItemController>()->goNext->activeSelf());
  }
  EXPECT_EQ(arrows, (std::vector<bool>{true, true, true, false, true, true, true, false, true, false}));
  // Three producers at most, highest level first, no repeats.
  std::vector<std::string> sources;
  for (auto& ref : popup->itemInventoryItemControllers) sources.push_back(ref->GetComponent<DisplayItem>()->Id);
  EXPECT_EQ(sources, (std::vector<std::string>{"1_2_8", "1_2_7", "1_2_6"}));
  EXPECT_TRUE(popup->goBtnFind->activeSelf());
  EXPECT_EQ(hub_->countListItem, 1);
  // A second popup draws above the first; closing counts it off.
  auto* second = ListItemInfoPanelController::Spawn("2_1_1", nullptr);
  // One popup was already open, so the second is raised by 1. Each popup has to be closed once for
  // the shared count to return to 0.
  EXPECT_EQ(second->sortingBoost, 1);
  second->Close();
  popup->Close();
  EXPECT_EQ(hub_->countListItem, 0);
}

TEST_F(ChainPopupTest, WithoutProducersOnTheBoardTheSourcesOfTheTableShowAndAnUnknownItemIsEmpty) {
  data_.gameData->IIDOnBoard.clear();
  // With nothing on the board there is nothing to find, so the find button is hidden. The list
  // taken from the table is not cut to three: all five sources show.
  auto* popup = ListItemInfoPanelController::Spawn("2_1_1", nullptr);
  EXPECT_FALSE(popup->goBtnFind->activeSelf());
  EXPECT_EQ(popup->itemInventoryItemControllers.size(), 5u);  // "1_2_4" … "1_2_8"
  // An unknown id still yields a popup, only without chain cells.
  auto* empty = ListItemInfoPanelController::Spawn("no_such_item", nullptr);
  EXPECT_TRUE(empty->itemInfoItemControllers.empty());
}

class ItemCellTest : public testing::ShellFixture {};

TEST_F(ItemCellTest, InfoButtonSaleTagAndQuestionMarkFollowTheCellsId) {
  auto* parent = hub_->EffectLayer();
  auto* cell = DisplayItem::Create(parent, "Cell", {150.f, 150.f}, true, true);
  // The same cell is set up repeatedly, so each call also has to undo what the one before left
  // behind.
  cell->SetUpData("icon_Task", "Task", "", true);
  EXPECT_FALSE(cell->BtnInfo->activeSelf());
  cell->SetUpData("icon_Shop", "Shop", "", true);
  EXPECT_FALSE(cell->BtnInfo->activeSelf());
  cell->SetUpData("icon_2_1_1", "2_1_1", "x2", true);
  EXPECT_TRUE(cell->BtnInfo->activeSelf());
  EXPECT_EQ(cell->txtText->text, "x2");
  // The id still decides under this destination: Coin hides the info button, while 209_4_1 shows
  // it.
  cell->itemToWhere = ItemToWhere::eventpass;
  cell->SetUpData("icon_Coin", "Coin", "", true);
  EXPECT_FALSE(cell->BtnInfo->activeSelf());
  cell->SetUpData("icon_209_4_1", "209_4_1", "", true);
  EXPECT_TRUE(cell->BtnInfo->activeSelf());
  cell->SetUpData("icon_QuestionMask", "QuestionMask", "", true);
  EXPECT_EQ(cell->backGround->sprite.name, "box_off");

  // A sold item shows its gem price; a reused cell of an unsold id clears the old row.
  ShopItemConfig row;
  row.ID = "2_1_3";
  row.Type_ID = 2;
  row.Cost = {KeyValue("Gem", "12")};
  data_.itemsConfig.push_back(row);
  // The item is put on sale by its config row together with its id under this preference key.
  prefs_->SetString("active_freebies_0", "2_1_3");
  cell->SetUpData("icon_2_1_3", "2_1_3", "", true);
  EXPECT_TRUE(cell->SaleTag->activeSelf());
  EXPECT_EQ(cell->textPrice->text, "12");
  cell->SetUpData("icon_2_1_1", "2_1_1", "", true);
  // This id has no config row. Had the old one been kept, the cell would still offer 2_1_3 for 12
  // gems.
  EXPECT_FALSE(cell->itemData.has_value());
  EXPECT_FALSE(cell->SaleTag->activeSelf());
  // A row without a gem price shows no tag.
  data_.itemsConfig.back().Cost = {KeyValue("Coin", "12")};
  cell->SetUpData("icon_2_1_3", "2_1_3", "", true);
  EXPECT_FALSE(cell->SaleTag->activeSelf());
}

TEST_F(ItemCellTest, BuyingTakesTheGemsOnceOrChangesNothingWhenTheyAreShort) {
  auto* cell = DisplayItem::Create(hub_->EffectLayer(), "Cell", {150.f, 150.f});
  ShopItemConfig row;
  row.ID = "202_4_2";
  row.Type_ID = 202;
  row.Cost = {KeyValue("Gem", "5")};
  data_.itemsConfig.push_back(row);
  prefs_->SetString("active_freebies_1", "202_4_2");
  cell->SetUpData("icon_202_4_2", "202_4_2", "", true);
  // One gem short of the price of 5: the purchase is refused and the balance stays at 4.
  data_.SetGem(4);
  EXPECT_FALSE(cell->OnClickBuyItem());
  EXPECT_EQ(data_.Gem(), 4);
  data_.SetGem(20);
  // Read just before the purchase, so that the check below measures only what the item adds.
  const int energy = data_.Energy();
  EXPECT_TRUE(cell->OnClickBuyItem());
  EXPECT_EQ(data_.Gem(), 15);
  EXPECT_EQ(data_.Energy(), energy + 6);  // the second entry of the energy table
  // A successful purchase also leaves a panel open.
  EXPECT_NE(BasePanel::GetCurrentBasePanel(), nullptr);
}

}  // namespace
}  // namespace mk
