/*
 * Turns a freshly created reward panel into the popup of a newly found item. Spawn adds this
 * component to the panel's root object and builds the icon and labels. SetUpData then fills them
 * and hands the level's reward list to the RewardPanelController on the same object. The widgets
 * must exist before SetUpData runs, because it writes through them unchecked.
 */
#include "board/screen/DiscoveryRewardsPanel.h"

#include "core/audio/AudioController.h"
#include "core/store/DataController.h"
#include "platform/GameObject.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/popup/PopupView.h"
#include "ui/reward/RewardPanelController.h"

namespace mk {

namespace ui = engine::ui;

DiscoveryRewardsPanel* DiscoveryRewardsPanel::Spawn(const std::string& itemId, int level, bool mini) {
  RewardPanelController* rewards = RewardPanelController::Create(true);
  engine::GameObject* root = rewards->gameObject();
  root->SetName(mini ? "MiniDiscoveryRewardsPanel" : kObjectName);
  engine::GameObject* panel = root->FindChild("Panel");
  // Without a "Panel" child the widgets hang from the root itself.
  if (!panel) panel = root;
  if (auto* heading = panel->FindChild("Heading")) {
    if (auto* t = heading->GetComponent<ui::Text>()) t->text = popup::Tr("txt_new_item_title", "New item!");
  }
  auto* self = root->AddComponent<DiscoveryRewardsPanel>();
  // The sprite named here is a placeholder that SetUpData replaces before Spawn returns.
  self->imgIcon = ui::factory::MakeImage(panel, "imgIcon", engine::art::kItemAtlas, "icon_204_4_1",
                                         {0.5f, 0.5f}, {0.f, 80.f}, {260.f, 260.f});
  self->imgIcon->raycastTarget = false;
  self->txtItemName = popup::Label(panel, "txtItemName", "", 48.f, {0.f, -110.f}, {760.f, 70.f});
  self->txtItemName->bold = true;
  self->txtItemDes = popup::Label(panel, "txtItemDes", "", 32.f, {0.f, -240.f}, {760.f, 150.f});
  self->SetUpData(itemId, level, mini);
  return self;
}

void DiscoveryRewardsPanel::SetUpData(const std::string& itemId, int level, bool mini) {
  if (auto* audio = AudioController::Instance()) audio->PlaySoundGamePlay("sfx_lv_up_available");
  if (mini) itemIDReward = itemId;
  txtItemName->text = popup::Tr("name_" + itemId, itemId);
  txtItemDes->text = popup::Tr("Info_" + itemId, popup::Tr("txt_new_item", "A new item for your kitchen!"));
  auto* data = DataController::Instance();
  const ItemDataBase* kind = data->GetItemDataBase(itemId);
  // A kind's own IconID wins. An unknown kind or an empty IconID falls back to the item id, so
  // "1_2_4" gives "icon_1_2_4".
  imgIcon->SetSprite(engine::art::kItemAtlas,
                     "icon_" + (kind && !kind->IconID.empty() ? kind->IconID : itemId));
  std::vector<KeyValue> items;
  if (mini) {
    if (const auto* row = data->GetMiniDiscoveryReward(level)) items = row->Rewards;
  } else if (const auto* row = data->GetDiscoveryReward(level)) {
    items = row->Rewards;
  }
  // A level without a reward row grants nothing; the popup still shows the item.
  if (auto* rewards = gameObject()->GetComponent<RewardPanelController>()) rewards->SetUpData(items, mini);
}

}  // namespace mk
