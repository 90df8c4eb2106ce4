/*
 * Builds the popup for a chain of free and paid offers and keeps it in step with EndlessOffer,
 * which holds the chain's state. Spawn() builds a card per offer once; SetupItem() then picks
 * which of them fill the slots, while Refresh() only redraws buttons, locks, chest marks and the
 * key bar. A free claim shows its goods in the reward layer, and closing that layer leads to
 * OnRewardsSeen(), which opens reached chests before it moves the cards. Chests send their goods
 * back through the same layer, one at a time by way of layerQueue_.
 */
#include "events/endless/EndlessPanel.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/devtools/CheatAccess.h"
#include "core/store/DataController.h"
#include "events/common/EventCountdownText.h"
#include "events/common/EventTime.h"
#include "events/endless/EndlessEventServices.h"
#include "events/endless/EndlessOffer.h"
#include "monetization/offers/OfferParts.h"
#include "monetization/store/WexelIAPButton.h"
#include "platform/Random.h"
#include "platform/SplinePath.h"
#include "platform/Tween.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "ui/cell/DisplayItem.h"
#include "ui/popup/PopupView.h"
#include "ui/reward/RewardEffects.h"
#include "ui/reward/RewardPanelController.h"

namespace mk {

namespace {

namespace ui = engine::ui::factory;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Vec2 kPanelSize{1000.f, 1650.f};
constexpr Vec2 kCardSize{290.f, 410.f};
// The six slots run as a snake, so the chain reads on from the end of the
// first row into the second.
constexpr Vec2 kSlotAt[EventEndlessPanelController::kSlots] = {
    {-320.f, 210.f}, {0.f, 210.f}, {320.f, 210.f}, {320.f, -250.f}, {0.f, -250.f}, {-320.f, -250.f}};

// The handle sits in a function static, so it exists from the first call on. Spawn() fills it and
// OnDestroy() empties it; readers must expect null in between.
engine::Ref<EventEndlessPanelController>& Live() {
  static engine::Ref<EventEndlessPanelController> panel;
  return panel;
}

engine::ui::Image* Sliced(GameObject* parent, const std::string& name, const char* sprite, Vec2 at,
                          Vec2 size) {
  auto* image = ui::MakeImage(parent, name, engine::art::kInterfaceAtlas, sprite, {0.5f, 0.5f}, at, size);
  image->type = engine::ui::Image::Type::Sliced;
  return image;
}

// Taps pass through an icon to whatever button lies under it, since its raycast target is off.
engine::ui::Image* Icon(GameObject* parent, const std::string& name, const std::string& key, Vec2 at,
                        float size) {
  auto* icon =
      ui::MakeImage(parent, name, DisplayItem::kIconAtlas, "icon_" + key, {0.5f, 0.5f}, at, {size, size});
  icon->preserveAspect = true;
  icon->raycastTarget = false;
  return icon;
}

// A null object, or one without a RectTransform, is left alone.
void SetRect(GameObject* o, Vec2 at) {
  if (auto* rect = o ? o->GetComponent<engine::ui::RectTransform>() : nullptr) rect->SetAnchoredPosition(at);
}

}  // namespace

EventEndlessPanelController* EventEndlessPanelController::Current() { return Live().Get(); }

EventEndlessPanelController* EventEndlessPanelController::Spawn() {
  // A panel that is still closing does not count as open: a new one is built beside it and takes
  // over Live(). OnDestroy() of the old one has to allow for that.
  if (auto* open = Current(); open && !open->IsClosing()) return open;
  PopupView view =
      PopupView::Build("EndlessPanel", popup::Tr("txt_endless_offer", "Endless Treats"), kPanelSize, true);
  auto* panel = view.root->AddComponent<EventEndlessPanelController>();
  Live() = engine::Ref<EventEndlessPanelController>(panel);
  popup::Bind<EventEndlessPanelController>(view.close, panel,
                                           [](EventEndlessPanelController& p) { p.OnClickClose(); });
  panel->Build();
  auto* countdown = view.root->AddComponent<EventCountdownText>();
  countdown->text = panel->txtCountdown;
  countdown->target = EndlessOffer::EndTime;
  // The cards take their slots without the pop-in, and the Refresh() inside sets the key bar
  // straight to its value because barDrawn_ is still false.
  panel->SetupItem(false);
  panel->UpdateDecorProgress();
  // With the chain already done the content starts at scale 0, the same state the shrink in
  // OnRewardsSeen() ends in. That method tests the scale, so it won't run the shrink again.
  if (EndlessOffer::Finished()) {
    if (auto* content = panel->rfContent.Get()) content->transform().SetLocalScale({0.f, 0.f});
  }
  if (auto* o = panel->goNoMoreReward.Get()) o->SetActive(EndlessOffer::Finished());
  // OnChanged() is a single slot that lives outside the panel. The callback captures nothing and
  // asks Current() each time, so it does nothing when no panel is open.
  EndlessOffer::OnChanged() = [] {
    if (auto* live = Current()) live->Refresh();
  };
  panel->OnShow(PanelType::none);
  if (auto* data = DataController::Existing()) data->showPopup = true;
  // A chest reached while its panel was left early opens now.
  panel->SetupClaimKeyGift();
  return panel;
}

void EventEndlessPanelController::Build() {
  GameObject* p = gameObject()->FindChild("Panel");
  txtCountdown = popup::Label(p, "TxtCountdown", "", 40.f, {0.f, 690.f}, {600.f, 60.f});

  // The key bar: the counter icon, the fill towards the next milestone and the three chests.
  tfKeyEndless = Icon(p, "TfKeyEndless", "KeyEndless", {-410.f, 600.f}, 96.f)->gameObject();
  auto* back = Sliced(p, "ImgProgressBack", "bar_bg", {20.f, 600.f}, {700.f, 56.f});
  back->raycastTarget = false;
  auto* fill = Sliced(back->gameObject(), "ImgProgressDecor", "bar_fill", {}, {700.f, 56.f});
  // Sliced() has just set the Sliced type; it must be replaced, because fillAmount is what
  // UpdateDecorProgress() drives to show the keys.
  fill->type = engine::ui::Image::Type::Filled;
  fill->fillMethod = engine::ui::Image::FillMethod::Horizontal;
  fill->fillAmount = 0.f;
  fill->raycastTarget = false;
  imgProgressDecor = fill;
  txtProgressDecor =
      popup::Label(back->gameObject(), "TxtProgressDecor", "", 36.f, {}, {700.f, 56.f}, Color::White());
  const auto keys = EndlessOffer::MilestoneKeys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // The chests stand 300 apart from the left: index 0 at -300, 1 at 0, 2 at 300.
    const float x = -300.f + 300.f * static_cast<float>(i);
    auto* mark = ui::MakeImage(p, "Milestone_" + std::to_string(i), engine::art::kInterfaceAtlas, "chest",
                               {0.5f, 0.5f}, {x, 480.f}, {120.f, 120.f});
    mark->preserveAspect = true;
    mark->raycastTarget = false;
    popup::Label(mark->gameObject(), "TxtKey", std::to_string(keys[i]), 30.f, {0.f, -70.f}, {120.f, 40.f});
    auto* tick = ui::MakeImage(mark->gameObject(), "Tick", engine::art::kInterfaceAtlas, "checkmark",
                               {0.5f, 0.5f}, {40.f, 40.f}, {60.f, 60.f});
    tick->raycastTarget = false;
    // The position in chestMarks_ is the milestone's index, and Refresh() passes it to
    // ChestOpened(), so marks must be added in the order of MilestoneKeys().
    chestMarks_.emplace_back(mark->gameObject());
  }

  // The offers: one card per offer of the chain, six placed at a time.
  auto* content = engine::ui::RectTransform::Create("Content", p);
  content->SetAnchoredPosition({0.f, -40.f});
  rfContent = content->gameObject();
  // Each arrow sits halfway between its two slots. For s = 0 that is (-320, 210) and (0, 210),
  // giving (-160, 210) and a right arrow; for s = 3 it is (320, -250) and (0, -250), giving (160,
  // -250) and a left arrow.
  for (int s = 0; s + 1 < kSlots; ++s) {
    if (s == 2) continue;  // the turn from the first row into the second
    const Vec2 a = kSlotAt[s], b = kSlotAt[s + 1];
    // The chain's direction between two neighbouring slots.
    auto* arrow =
        popup::Label(content->gameObject(), "Arrow_" + std::to_string(s), a.x < b.x ? "\u25B6" : "\u25C0",
                     44.f, (a + b) * 0.5f, {60.f, 60.f}, Color::FromRgb(0xe0603a));
    arrow->raycastTarget = false;
  }
  // Slots 2 and 3 lie one above the other at x = 320, so the arrow points down from their
  // midpoint: (210 - 250) / 2 = -20.
  auto* turn = popup::Label(content->gameObject(), "Arrow_2", "\u25BC", 40.f, {320.f, -20.f}, {60.f, 50.f},
                            Color::FromRgb(0xe0603a));
  turn->raycastTarget = false;
  for (int i = 0; i < EndlessOffer::OfferCount(); ++i) {
    ItemEventEndlessController row;
    row.lvlItem = i;
    const bool paid = EndlessOffer::TypeOf(i) == EndlessOffer::Type::Iap;
    auto* card =
        Sliced(content->gameObject(), "Item_" + std::to_string(i), paid ? "cell_alt" : "cell", {}, kCardSize);
    GameObject* c = card->gameObject();
    row.root = c;
    auto* glow = ui::MakeImage(c, "Effect", engine::art::kInterfaceAtlas, "glow", {0.5f, 0.5f}, {0.f, 60.f},
                               {260.f, 260.f});
    glow->raycastTarget = false;
    glow->color = Color{1.f, 0.9f, 0.5f, 0.7f};
    row.glow = glow->gameObject();
    const auto rewards = EndlessOffer::Rewards(i);
    // The last entry of the list is left off the reward rows, and at most three of the others are
    // drawn; the keys get their own line further down. Three entries give two rows. The test for
    // an empty list is needed because size() is unsigned and 0 - 1 would wrap to a huge number.
    const std::size_t shown = rewards.empty() ? 0 : std::min<std::size_t>(rewards.size() - 1, 3);
    for (std::size_t r = 0; r < shown; ++r) {
      // One reward shows large; several share the card's upper part.
      const float step = shown >= 3 ? 72.f : 95.f;
      // Two rewards land at y = 150 and 55; three use the smaller step and land at 150, 78 and 6,
      // which keeps them above the key line at -95.
      const float y = shown == 1 ? 90.f : 150.f - step * static_cast<float>(r);
      Icon(c, "Reward_" + std::to_string(r), rewards[r].Key, {-50.f, y},
           shown == 1   ? 130.f
           : shown >= 3 ? 64.f
                        : 80.f);
      popup::Label(c, "TxtCount_" + std::to_string(r), "x" + rewards[r].Value, 34.f, {70.f, y}, {130.f, 60.f})
          ->bold = true;
    }
    Icon(c, "KeyIcon", "KeyEndless", {-40.f, -95.f}, 56.f);
    auto* keysText = popup::Label(c, "TxtKeyEndlessCount", "x" + std::to_string(EndlessOffer::KeysOf(i)),
                                  32.f, {40.f, -95.f}, {110.f, 50.f});
    keysText->bold = true;
    if (paid) {
      auto* host = engine::ui::RectTransform::Create("BtnIAP", c);
      host->SetAnchoredPosition({0.f, -160.f});
      offer::StoreButton(host->gameObject(), EndlessOffer::ProductOf(i), "EndlessOffer", {}, {240.f, 80.f});
      if (auto* iap = host->gameObject()->GetComponentInChildren<WexelIAPButton>(true)) {
        // The listener holds a Ref, not the bare pointer, so a purchase that completes after the
        // panel is gone finds null and skips the claim step.
        engine::Ref<EventEndlessPanelController> self(this);
        iap->onPurchaseComplete.AddListener([self, i](const PurchasedProduct&) {
          if (auto* live = self.Get()) live->OnClick_Claim(i);
        });
      }
      // A card gets either btnIAP or btnFree, and the other handle stays empty. Refresh()
      // therefore checks both for null.
      row.btnIAP = host->gameObject();
    } else {
      auto* free = popup::Button(c, "BtnFree", popup::Tr("txt_free", "Free"), "btn_green", {0.f, -160.f},
                                 {240.f, 80.f});
      popup::Bind<EventEndlessPanelController>(
          free, this, [i](EventEndlessPanelController& self) { self.OnClick_Claim(i); });
      row.btnFree = free->gameObject();
    }
    auto* tick = ui::MakeImage(c, "Tick", engine::art::kInterfaceAtlas, "checkmark", {0.5f, 0.5f},
                               {0.f, -160.f}, {80.f, 80.f});
    tick->raycastTarget = false;
    row.tick = tick->gameObject();
    auto* lock = Sliced(c, "Lock", "panel_dark", {}, kCardSize);
    lock->color = Color{1.f, 1.f, 1.f, 0.55f};
    popup::Label(lock->gameObject(), "TxtLock", popup::Tr("txt_locked", "Locked"), 36.f, {0.f, -160.f},
                 {240.f, 70.f}, Color::White());
    row.goLock = lock->gameObject();
    // Access is checked once, while the card is built; a change to it later has no effect on a
    // panel that is already open.
    if (CheatAccess::IsAllowed()) {
      auto* cheat = popup::Button(c, "BtnCheat", "Dev", "btn_gray", {100.f, 170.f}, {80.f, 50.f});
      popup::Bind<EventEndlessPanelController>(
          cheat, this, [i](EventEndlessPanelController& self) { self.OnClick_ClaimCheat(i); });
    }
    // Cards start hidden, and SetupItem() switches on the ones that get a slot. The order in
    // items_ follows the chain, so a card's position there equals its lvlItem.
    c->SetActive(false);
    items_.push_back(row);
  }
  auto* done = popup::Label(p, "GoNoMoreReward",
                            popup::Tr("txt_no_more_reward", "You took every treat! New ones come soon."),
                            46.f, {0.f, -40.f}, {860.f, 200.f});
  done->bold = true;
  goNoMoreReward = done->gameObject();
  goNoMoreReward.Get()->SetActive(false);

  // The chest that opens at a milestone, above the offers.
  auto* chestBack = ui::MakeFill(p, "ChestLayer", Color{0.f, 0.f, 0.f, 0.6f});
  auto* chestImage = ui::MakeImage(chestBack->gameObject(), "Chest", engine::art::kInterfaceAtlas, "chest",
                                   {0.5f, 0.5f}, {0.f, 60.f}, {360.f, 360.f});
  chestImage->preserveAspect = true;
  chest = chestBack->gameObject();
  chest.Get()->SetActive(false);

  // The reward layer: what a claim or a chest paid, closed with a tap.
  auto* layer = ui::MakeFill(p, "RewardLayer", Color{0.f, 0.f, 0.f, 0.f});
  auto* layerButton = layer->gameObject()->AddComponent<engine::ui::Button>();
  layerButton->targetGraphic = layer;
  popup::Bind<EventEndlessPanelController>(
      layerButton, this, [](EventEndlessPanelController& self) { self.OnClose_RewardLayer(); });
  auto* box = Sliced(layer->gameObject(), "Box", "panel", {0.f, 40.f}, {820.f, 460.f});
  popup::Label(box->gameObject(), "TxtTitle", popup::Tr("txt_you_got", "You got"), 52.f, {0.f, 160.f},
               {700.f, 80.f})
      ->bold = true;
  // Four slots are the most the layer can draw at once. The positions and the Coin icon set here
  // are only a start: OpenRewardLayer() sets the icon, count and place of each slot it uses.
  for (int s = 0; s < 4; ++s) {
    auto* slot = engine::ui::RectTransform::Create("Slot_" + std::to_string(s), box->gameObject());
    slot->SetAnchoredPosition({-300.f + 200.f * static_cast<float>(s), -10.f});
    Icon(slot->gameObject(), "ImgItemReward", "Coin", {0.f, 20.f}, 130.f);
    popup::Label(slot->gameObject(), "TxtCountItemReward", "", 38.f, {0.f, -80.f}, {180.f, 60.f})->bold =
        true;
    layerSlots_.emplace_back(slot->gameObject());
  }
  popup::Label(box->gameObject(), "TxtTap", popup::Tr("txt_tap_to_continue", "Tap to continue"), 32.f,
               {0.f, -190.f}, {700.f, 50.f});
  goRewardLayer = layer->gameObject();
  goRewardLayer.Get()->SetActive(false);
}

// Gives the slots to the first unclaimed cards, and to the last six cards even when claimed, so
// the grid stays full at the end of the chain. With 20 cards and 0 to 4 claimed it places 5 to 10;
// with 0 to 16 claimed, cards 14 to 19 stay, three of them ticked. With animate set, cards that
// were not placed before pop in.
void EventEndlessPanelController::SetupItem(bool animate) {
  const int count = static_cast<int>(items_.size());
  std::vector<int> placed;
  for (int i = 0; i < count && static_cast<int>(placed.size()) < kSlots; ++i) {
    if (EndlessOffer::Status(i) != static_cast<int>(RewardRowStatus::Claimed) || i >= count - kSlots)
      placed.push_back(i);
  }
  for (auto& row : items_) {
    if (auto* o = row.root.Get()) o->SetActive(false);
  }
  for (std::size_t s = 0; s < placed.size(); ++s) {
    auto* o = items_[static_cast<std::size_t>(placed[s])].root.Get();
    if (!o) continue;
    o->SetActive(true);
    SetRect(o, kSlotAt[s]);
    // A card is new if the previous placement lacked it, so currentItems_ may be overwritten only
    // after this loop. Cards that merely move to another slot jump there at full scale.
    const bool arrived =
        animate && std::find(currentItems_.begin(), currentItems_.end(), placed[s]) == currentItems_.end();
    if (arrived) {
      o->transform().SetLocalScale({0.f, 0.f});
      engine::Tween::Scale(o->transform(), 1.f, 0.4f)
          .SetDelay(0.4f)
          .SetEase(engine::Ease::OutBack)
          .SetTarget(o);
    }
  }
  currentItems_ = placed;
  Refresh();
}

// Redraws from EndlessOffer's state without moving a card, so it can run at any moment, even while
// a reward layer is open. Any status other than Claimable or Claimed is drawn as locked.
void EventEndlessPanelController::Refresh() {
  for (auto& row : items_) {
    const int status = EndlessOffer::Status(row.lvlItem);
    const bool claimable = status == static_cast<int>(RewardRowStatus::Claimable);
    const bool claimed = status == static_cast<int>(RewardRowStatus::Claimed);
    // A locked card shows its lock where the button will be.
    if (auto* o = row.btnFree.Get()) o->SetActive(claimable);
    if (auto* o = row.btnIAP.Get()) o->SetActive(claimable);
    for (auto* o : {row.btnFree.Get(), row.btnIAP.Get()}) {
      if (!o) continue;
      // The button is looked up with inactive objects included, since the line above may just have
      // switched its host off.
      if (auto* b = o->GetComponentInChildren<engine::ui::Button>(true)) b->interactable = claimable;
    }
    if (auto* o = row.tick.Get()) o->SetActive(claimed);
    if (auto* o = row.glow.Get()) o->SetActive(claimable);
    if (auto* o = row.goLock.Get()) o->SetActive(!claimed && !claimable);
  }
  for (std::size_t i = 0; i < chestMarks_.size(); ++i) {
    if (auto* mark = chestMarks_[i].Get()) {
      const bool opened = EndlessOffer::ChestOpened(static_cast<int>(i));
      if (auto* tick = mark->FindChild("Tick")) tick->SetActive(opened);
      if (auto* image = mark->GetComponent<engine::ui::Image>())
        image->color = opened ? Color{1, 1, 1, 0.5f} : Color::White();
    }
  }
  UpdateDecorProgress();
}

void EventEndlessPanelController::UpdateDecorProgress() {
  const auto bar = EndlessOffer::BarNow();
  if (auto* t = txtProgressDecor.Get())
    t->text = bar.max ? popup::Tr("txt_max", "MAX") : fmt::format("{}/{}", bar.numerator, bar.denominator);
  auto* fill = imgProgressDecor.Get();
  if (!fill) return;
  // The first draw jumps to the value, so the bar doesn't grow from zero each time the panel
  // opens; later calls glide from whatever fill is on screen.
  if (!barDrawn_) {
    fill->fillAmount = bar.fill;
    barDrawn_ = true;
    return;
  }
  engine::Ref<engine::ui::Image> ref(fill);
  engine::Tween::Value<float>(fill->fillAmount, bar.fill, 0.3f, [ref](float f) {
    if (auto* i = ref.Get()) i->fillAmount = f;
  }).SetTarget(fill->gameObject());
}

// Handles both card kinds. The rewards are read before ClaimFree() changes the chain, and a
// refused claim clears the flag again and shows nothing. A paid card skips all that, and the flag
// stays set until OnRewardsSeen() clears it.
void EventEndlessPanelController::OnClick_Claim(int index) {
  isShowRewardLayer = true;
  if (EndlessOffer::TypeOf(index) == EndlessOffer::Type::Free) {
    const auto rewards = EndlessOffer::Rewards(index);
    if (!EndlessOffer::ClaimFree(index)) {
      isShowRewardLayer = false;
      return;
    }
    OpenRewardLayer(rewards);
  }
  // A paid offer was advanced by the store's grant; its reward popup hands back here.
  Refresh();
}

// Serves the Dev button, which free and paid cards alike can carry, so there is no split by type
// here. The layer opens only if ClaimCheat() accepts the index.
void EventEndlessPanelController::OnClick_ClaimCheat(int index) {
  const auto rewards = EndlessOffer::Rewards(index);
  if (!EndlessOffer::ClaimCheat(index)) return;
  OpenRewardLayer(rewards);
  Refresh();
}

// Shows one set of rewards, or queues it while another is on screen. A non-empty layerShown_ is
// what marks the layer as busy, so the active state alone doesn't decide it.
void EventEndlessPanelController::OpenRewardLayer(const std::vector<KeyValue>& rewards) {
  auto* layer = goRewardLayer.Get();
  if (!layer) return;
  if (layer->activeSelf() && !layerShown_.empty()) {
    layerQueue_.push_back(rewards);  // a second chest waits for the first to be seen
    return;
  }
  layerShown_ = rewards;
  for (std::size_t s = 0; s < layerSlots_.size(); ++s) {
    auto* slot = layerSlots_[s].Get();
    if (!slot) continue;
    const bool used = s < rewards.size();
    slot->SetActive(used);
    // Leaving here for unused slots also protects the sum below: with an empty list, size() - 1
    // would wrap.
    if (!used) continue;
    // Centres the used slots 200 apart. One reward sits at 0, two at -100 and 100, four at -300,
    // -100, 100 and 300.
    SetRect(slot,
            {-100.f * static_cast<float>(std::min<std::size_t>(rewards.size(), layerSlots_.size()) - 1) +
                 200.f * static_cast<float>(s),
             -10.f});
    if (auto* icon = slot->FindChild("ImgItemReward")) {
      if (auto* image = icon->GetComponent<engine::ui::Image>())
        image->SetSprite(DisplayItem::kIconAtlas, "icon_" + rewards[s].Key);
    }
    if (auto* count = slot->FindChild("TxtCountItemReward")) {
      if (auto* text = count->GetComponent<engine::ui::Text>()) text->text = "x" + rewards[s].Value;
    }
  }
  EventPanelBase::OpenLayer(layer, 230.f / 255.f);
  if (auto* box = layer->FindChild("Box")) {
    box->transform().SetLocalScale({0.f, 0.f});
    engine::Tween::Scale(box->transform(), 1.f, 0.3f).SetTarget(box).SetUpdate(true);
  }
}

void EventEndlessPanelController::OnClose_RewardLayer() {
  auto* layer = goRewardLayer.Get();
  // Once the rewards have been sent off, layerShown_ is empty, so a second tap while the layer is
  // closing is ignored and the effects don't play twice.
  if (!layer || layerShown_.empty()) return;
  const Vec2 origin = gameObject()->FindChild("Panel")->transform().position();
  RewardEffects::SpawnRewardEffects(layerShown_, origin, {});
  // This must come before OpenRewardLayer() below. The layer is still active, and with layerShown_
  // filled the next set would go straight back into the queue.
  layerShown_.clear();
  if (!layerQueue_.empty()) {
    // Taken out of the deque before pop_front(), because OpenRewardLayer() works on a reference
    // that must stay valid.
    auto next = std::move(layerQueue_.front());
    layerQueue_.pop_front();
    OpenRewardLayer(next);
    return;
  }
  EventPanelBase::CloseLayer(layer);
  OnRewardsSeen();
}

void EventEndlessPanelController::OnRewardsSeen() {
  SetupClaimKeyGift();
  // Counts on StartCoroutine() running OpenChest() up to its first wait, so that chestsOpening_ is
  // already raised here. When the last chest's layer is closed, OnRewardsSeen() runs again and
  // gets past this point.
  if (chestsOpening_ > 0 || !layerShown_.empty() || !layerQueue_.empty())
    return;  // a chest shows its goods first
  isShowRewardLayer = false;
  SetupItem(true);
  if (EndlessOffer::Finished()) {
    // A scale above 0 means the offers are still visible, so the shrink starts from a shown grid
    // only. The closing text waits for its end, to keep the two from overlapping.
    if (auto* content = rfContent.Get(); content && content->transform().localScale().x > 0.f) {
      engine::Ref<GameObject> done(goNoMoreReward.Get());
      engine::Tween::Scale(content->transform(), 0.f, 0.3f).SetTarget(content).OnComplete([done] {
        if (auto* o = done.Get()) o->SetActive(true);
      });
    }
  }
}

void EventEndlessPanelController::SetupClaimKeyGift() {
  // Each milestone gets its own coroutine. They run side by side on the one chest layer, and
  // chestsOpening_ counts them.
  for (int milestone : EndlessOffer::OpenReachedChests()) StartCoroutine(OpenChest(milestone));
  Refresh();
}

// Plays one chest for 2.8 seconds: it grows for 0.2, gets a punch after 1 second, and hands over
// its rewards 1.8 seconds later. The waits use real time, so a changed game speed doesn't stretch
// them.
engine::Routine EventEndlessPanelController::OpenChest(int milestone) {
  // The chest's goods are granted already; only its opening waits.
  isShowRewardLayer = true;
  ++chestsOpening_;
  auto* layer = chest.Get();
  if (layer) {
    layer->SetActive(true);
    if (auto* box = layer->FindChild("Chest")) {
      box->transform().SetLocalScale({0.f, 0.f});
      engine::Tween::Scale(box->transform(), 1.f, 0.2f).SetTarget(box).SetUpdate(true);
    }
  }
  co_await engine::WaitForSecondsRealtime{1.f};
  if (auto* box = layer ? layer->FindChild("Chest") : nullptr) {
    engine::Tween::PunchScale(box->transform(), {0.2f, 0.2f}, 1.2f).SetTarget(box).SetUpdate(true);
  }
  co_await engine::WaitForSecondsRealtime{1.8f};
  // The last coroutine to finish hides the shared layer. With two chests the first lowers the
  // count to 1 and shows its rewards; the second brings it to 0, hides the chest and has its
  // rewards queued if the first are still up.
  if (--chestsOpening_ == 0) {
    if (auto* o = chest.Get()) o->SetActive(false);
  }
  OpenRewardLayer(EndlessOffer::ChestRewards(milestone));
}

// Purely visual: the key count itself isn't touched. The start point must be in the same space as
// transform().position(), since both ends go onto one path.
void EventEndlessPanelController::SpawnEarnEventEndlessEffect(Vec2 from, int amount) {
  auto* target = tfKeyEndless.Get();
  if (amount <= 0 || !target) return;
  const Vec2 to = target->transform().position();
  GameObject* layer = gameObject()->FindChild("Panel");
  // One key per key earned, each on its own bent path to the counter.
  for (int i = 0; i < amount; ++i) {
    auto* spline = GameObject::Create("spline", layer);
    auto* path = spline->AddComponent<engine::SplinePath>();
    path->AddAnchor(from);
    path->AddAnchor(to);
    path->SetInTangent(0, {0.f, static_cast<float>(engine::Random::Range(0, 5)) * RewardEffects::kUnit});
    path->SetInTangent(1, {0.f, static_cast<float>(engine::Random::Range(0, 6)) * RewardEffects::kUnit});
    auto* key = Icon(spline, "KeyEndlessProp", "KeyEndless", {}, 70.f);
    key->transform().SetPosition(from);
    engine::Ref<GameObject> splineRef(spline);
    // Each further key flies 0.1 seconds longer, so three keys arrive after 1.0, 1.1 and 1.2
    // seconds. The icon is a child of the spline object, and destroying that at the end removes
    // both.
    engine::Tween::FollowSpline(key->transform(), *path, 1.f + 0.1f * static_cast<float>(i))
        .SetEase(engine::Ease::InOutStrong)
        .SetTarget(spline)
        .OnComplete([splineRef] {
          if (auto* o = splineRef.Get()) engine::Destroy(o);
        });
  }
}

void EventEndlessPanelController::OnClickClose() {
  // Left before a claim's rewards were seen: a chest they reached is granted all the same.
  EndlessOffer::OpenReachedChests();
  ClosePanel();
  if (auto* data = DataController::Existing()) data->showPopup = false;
}

void EventEndlessPanelController::OnDestroy() {
  EventPanelBase::OnDestroy();
  // If a newer panel has taken over Live() while this one was closing, the handle and the
  // OnChanged() callback belong to that panel and must survive.
  if (Live().Get() == this) {
    Live() = {};
    EndlessOffer::OnChanged() = {};
  }
}

}  // namespace mk
