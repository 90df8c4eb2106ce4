/*
 * Builds and runs the daily calendar popup. The restaurant's check waits, then queues the opening;
 * Spawn builds the week's cells, the chest bar and the layers, and Refresh fills them from the
 * saved progress. Taking a day, once or doubled after a video, shows the rewards and then leads to
 * the pending chest or to closing. While a video runs, busy_ blocks further claims, and delayed or
 * video callbacks reach the panel through a Ref because it may be gone by then.
 */
#include "events/daily_reward/DailyRewardPanel.h"

#include <algorithm>

#include "core/messaging/MessageManager.h"
#include "core/startup/GameSceneParts.h"
#include "core/store/DataController.h"
#include "events/common/EventProgressStore.h"
#include "events/daily_reward/DailyRewardEventServices.h"
#include "monetization/AdsController.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/UiFactory.h"
#include "ui/Palette.h"
#include "ui/cell/DisplayItem.h"
#include "ui/popup/PopupQueue.h"
#include "ui/popup/PopupView.h"
#include "ui/reward/RewardPanelController.h"

namespace mk {

namespace {

namespace ui = engine::ui::factory;
using engine::Color;
using engine::GameObject;
using D = DataWrapperDailyReward;

// The one current panel. Spawn sets it and OnDestroy clears it.
engine::Ref<DailyRewardPanel>& Live() {
  static engine::Ref<DailyRewardPanel> panel;
  return panel;
}

// The action takes the panel as its argument and captures nothing, so it cannot hold a stale
// pointer. It is dropped if the panel is gone or already closing.
void Later(float seconds, engine::Ref<DailyRewardPanel> self, void (*action)(DailyRewardPanel&)) {
  // Game time: the notices and the self-close wait while the game is paused.
  engine::Tween::DelayedCall(
      seconds,
      [self, action] {
        if (auto* p = self.Get(); p && !p->IsClosing()) action(*p);
      },
      false);
}

// The restaurant's check: half a second after the menu asked, the calendar
// opens when it is still due today.
class DailyRewardCheck final : public engine::Component {
 public:
  // True from the request until the half second has passed, so repeated requests in that time
  // create one check object.
  static bool pending;

 protected:
  void Start() override { StartCoroutine(Run()); }
  // If the object is destroyed during the wait, the line after the wait never runs; without this
  // reset the flag would stay set and block later checks.
  void OnDestroy() override { pending = false; }

 private:
  engine::Routine Run() {
    co_await engine::WaitForSeconds{0.5f};
    pending = false;
    // It opens in its turn, after whatever popup the visit opened before it, and
    // counts as seen for the day only once it shows.
    PopupQueue::Request(DailyRewardPanel::kObjectName, [] {
      // Tested again because time passes between the request and the popup's turn, and the
      // calendar may have been opened or switched off meanwhile.
      if (!EventDailyRewardController::CanDisplayPack() || !DailyRewardCalendar::IsDue()) return;
      // Marked and saved before opening, so the calendar is not due a second time today even if
      // the game stops while it is open.
      D::MarkOpenedToday();
      EventProgressStore::Save();
      EventDailyRewardController::OnClickOpenDaily();
    });
    // The queued function captures nothing from this component, so the object can go before the
    // popup's turn comes.
    engine::Destroy(gameObject());
  }
};
bool DailyRewardCheck::pending = false;

}  // namespace

bool EventDailyRewardController::CheckEventDailyReward() {
  if (!EventDailyRewardDataController::GetActiveEvent() || !CanDisplayPack() || !DailyRewardCalendar::IsDue())
    return false;
  // When a check is already waiting no second one is made, but the answer is still true, since the
  // calendar is on its way.
  if (!DailyRewardCheck::pending) {
    DailyRewardCheck::pending = true;
    engine::GameObject::Create("DailyRewardCheck")->AddComponent<DailyRewardCheck>();
  }
  return true;
}

DailyRewardPanel* DailyRewardPanel::Current() { return Live().Get(); }

DailyRewardPanel* DailyRewardPanel::Spawn() {
  // An open panel is returned as it is. One that is closing does not count, and a new panel
  // replaces it.
  if (auto* open = Current(); open && !open->IsClosing()) return open;
  PopupView view =
      PopupView::Build(kObjectName, popup::Tr("txt_daily_reward", "Daily Treats"), {1000.f, 1400.f}, true);
  auto* panel = view.root->AddComponent<DailyRewardPanel>();
  Live() = engine::Ref<DailyRewardPanel>(panel);
  popup::Bind<DailyRewardPanel>(view.close, panel, [](DailyRewardPanel& p) { p.OnClickClose(); });
  GameObject* p = view.panel;

  for (int i = 0; i < 7; ++i) {
    // Four cells above, at -360, -120, 120 and 360, and three below, shifted by 120 to stay
    // centred: -240, 0 and 240.
    const float x = -360.f + 240.f * static_cast<float>(i % 4) + (i >= 4 ? 120.f : 0.f);
    const float y = i < 4 ? 330.f : 30.f;
    auto* frame = ui::MakeImage(p, "Day_" + std::to_string(i), engine::art::kInterfaceAtlas,
                                i == 6 ? "cell_alt" : "cell", {0.5f, 0.5f}, {x, y}, {220.f, 270.f});
    frame->type = engine::ui::Image::Type::Sliced;
    GameObject* cell = frame->gameObject();
    DayCell c;
    c.txtDay = popup::Label(cell, "TxtDay", "", 30.f, {0.f, 105.f}, {210.f, 44.f});
    c.imgReward = ui::MakeImage(cell, "ImgReward", DisplayItem::kIconAtlas, "icon_Coin", {0.5f, 0.5f},
                                {0.f, 10.f}, {120.f, 120.f});
    c.imgReward.Get()->preserveAspect = true;
    c.imgReward.Get()->raycastTarget = false;
    c.txtReward = popup::Label(cell, "TxtReward", "", 34.f, {0.f, -85.f}, {210.f, 50.f});
    c.txtReward.Get()->bold = true;
    auto* active = ui::MakeImage(cell, "DayActive", engine::art::kInterfaceAtlas, "frame_select",
                                 {0.5f, 0.5f}, {}, {236.f, 286.f});
    active->type = engine::ui::Image::Type::Sliced;
    active->raycastTarget = false;
    c.dayActive = active->gameObject();
    auto* tick = popup::Label(cell, "HasClaim", "OK", 64.f, {0.f, 10.f}, {200.f, 100.f}, palette::kTakenInk);
    tick->bold = true;
    c.hasClaim = tick->gameObject();
    panel->listItems.push_back(c);
  }

  auto* back = ui::MakeImage(p, "ComboReward", engine::art::kInterfaceAtlas, "bar_bg", {0.5f, 0.5f},
                             {0.f, -190.f}, {820.f, 44.f});
  back->type = engine::ui::Image::Type::Sliced;
  auto* fill = ui::MakeImage(back->gameObject(), "Fill", engine::art::kInterfaceAtlas, "bar_fill",
                             {0.5f, 0.5f}, {}, {820.f, 44.f});
  fill->type = engine::ui::Image::Type::Filled;
  fill->fillMethod = engine::ui::Image::FillMethod::Horizontal;
  panel->comboReward = fill;
  for (int m = 0; m < 4; ++m) {
    // Gives 8, 15, 22 and 28, the counts for which ChestRowAt returns a chest; a change there must
    // be repeated here and in Refresh. On the 820-wide bar, 28 days lands at 410, the right end.
    const int at = m == 3 ? 28 : 8 + 7 * m;
    auto* marker = ui::MakeImage(back->gameObject(), "Chest_" + std::to_string(m), DisplayItem::kIconAtlas,
                                 "icon_205_7_3", {0.5f, 0.5f},
                                 {-410.f + 820.f * static_cast<float>(at) / 28.f, 0.f}, {80.f, 80.f});
    marker->preserveAspect = true;
    panel->collectedReward.emplace_back(marker->gameObject());
  }

  auto* take = popup::Button(p, "ClaimNo", popup::Tr("txt_claim", "Claim"), "btn_green", {-220.f, -380.f},
                             {380.f, 130.f});
  popup::Bind<DailyRewardPanel>(take, panel, [](DailyRewardPanel& s) { s.OnCollectRewardNomar(1); });
  panel->claimNo = take->gameObject();
  auto* twice = popup::Button(p, "ClaimAds", popup::Tr("txt_claim_x2", "Claim x2"), "btn_yellow",
                              {220.f, -380.f}, {380.f, 130.f});
  popup::Bind<DailyRewardPanel>(twice, panel, [](DailyRewardPanel& s) { s.OnCollectRewardNomar(2); });
  panel->claimAds = twice->gameObject();
  auto* info = popup::Button(p, "BtnInfo", "?", "btn_blue", {-420.f, 620.f}, {90.f, 90.f});
  popup::Bind<DailyRewardPanel>(info, panel, [](DailyRewardPanel& s) { s.BTN_Click_OpenInfoLayer(); });
  panel->noads = popup::Label(p, "NoAds", popup::Tr("txt_no_ads", "No video right now, try again later"),
                              36.f, {0.f, -520.f}, {900.f, 60.f}, palette::kNoticeInk)
                     ->gameObject();
  panel->noads.Get()->SetActive(false);
  // Both fields refer to the same label, so hiding one hides the other.
  panel->noads2 = panel->noads;

  auto* infoLayer = ui::MakeFill(p, "InfoLayer", Color{0.f, 0.f, 0.f, 0.f});
  popup::Label(
      infoLayer->gameObject(), "TxtInfo",
      popup::Tr("txt_daily_reward_info", "Come back every day for a treat. Every week ends with a chest."),
      44.f, {}, {860.f, 400.f}, Color::White());
  // The whole layer is the button, so a tap anywhere on it closes the info.
  auto* closeInfo = infoLayer->gameObject()->AddComponent<engine::ui::Button>();
  closeInfo->targetGraphic = infoLayer;
  popup::Bind<DailyRewardPanel>(closeInfo, panel, [](DailyRewardPanel& s) { s.BTN_Click_CloseInfoLayer(); });
  infoLayer->gameObject()->SetActive(false);
  panel->infoLayer = infoLayer->gameObject();

  panel->rewardLayer = EventRewardLayer::Build(p, popup::Tr("txt_chest", "Weekly chest!"));
  auto* chestTake = popup::Button(panel->rewardLayer.content, "BtnTake", popup::Tr("txt_claim", "Claim"),
                                  "btn_green", {-190.f, -250.f}, {340.f, 120.f});
  popup::Bind<DailyRewardPanel>(chestTake, panel, [](DailyRewardPanel& s) { s.OnCloseRewardLayerCombo(1); });
  auto* chestTwice =
      popup::Button(panel->rewardLayer.content, "BtnTakeAds", popup::Tr("txt_claim_x2", "Claim x2"),
                    "btn_yellow", {190.f, -250.f}, {340.f, 120.f});
  popup::Bind<DailyRewardPanel>(chestTwice, panel, [](DailyRewardPanel& s) { s.OnCloseRewardLayerCombo(2); });

  // Must come before Refresh: a finished cycle would otherwise show its last week fully ticked
  // instead of day 1.
  DailyRewardCalendar::BeginView();
  panel->Refresh();
  panel->OnShow(PanelType::DailyRewardController);
  // SelfClose sets this flag back to false.
  if (auto* data = DataController::Existing()) data->showPopup = true;
  // A chest won before a stop comes back first.
  if (D::PendingChest() >= 0) panel->ShowChest();
  return panel;
}

void DailyRewardPanel::Refresh() {
  const int claimed = D::DayClaim();
  const int week = DailyRewardCalendar::Week(claimed);
  for (int i = 0; i < static_cast<int>(listItems.size()); ++i) {
    auto& c = listItems[static_cast<std::size_t>(i)];
    // The 0-based day of the cycle. With 9 days taken the week is 1 and e runs from 7 to 13: days
    // 8 and 9 are ticked and day 10 is framed.
    const int e = 7 * week + i;
    const auto rewards = ItemEventDailyRewardDataController::GetItemEventDailyRewardReward(e);
    // Days 7 and 14 list each amount, such as "x5 +3"; the other days show the first reward only.
    const bool all = e == 6 || e == 13;
    std::string amount;
    for (std::size_t r = 0; r < rewards.size() && (all || r == 0); ++r)
      amount += (r ? " +" : "x") + std::to_string(rewards[r].amount);
    if (auto* icon = c.imgReward.Get(); icon && !rewards.empty())
      icon->SetSprite(DisplayItem::kIconAtlas, "icon_" + rewards[0].id);
    if (auto* t = c.txtReward.Get()) t->text = amount;
    if (auto* t = c.txtDay.Get())
      t->text = popup::Tr("txt_dayily_bonus_day", "Day") + " " + std::to_string(e + 1);
    if (auto* o = c.hasClaim.Get()) o->SetActive(e < claimed);
    // With 28 days taken e ends at 27, so no cell is framed.
    if (auto* o = c.dayActive.Get()) o->SetActive(e == claimed);
    if (auto* icon = c.imgReward.Get()) icon->color.a = e < claimed ? 0.45f : 1.f;
  }
  if (auto* f = comboReward.Get()) f->fillAmount = static_cast<float>(claimed) / 28.f;
  for (int m = 0; m < 4; ++m) {
    const int at = m == 3 ? 28 : 8 + 7 * m;
    // A marker is shown once its day count is reached, whether or not its chest has been taken.
    if (auto* o = collectedReward[static_cast<std::size_t>(m)].Get()) o->SetActive(claimed >= at);
  }
}

void DailyRewardPanel::OnCollectRewardNomar(int type) {
  if (busy_) return;
  // Both buttons go before anything is granted, so a second tap cannot take the next day as well.
  // They come back only when no video is ready or it closes without a reward.
  if (auto* o = claimNo.Get()) o->SetActive(false);
  if (auto* o = claimAds.Get()) o->SetActive(false);
  if (type == 1) {
    Take(1);
    return;
  }
  auto* ads = AdsController::Instance();
  if (!ads || !ads->IsRewardVideoAdsReady()) {
    ShowNoAds(true);
    return;
  }
  // Set before the video starts; both video callbacks clear it.
  busy_ = true;
  engine::Ref<DailyRewardPanel> self(this);
  ads->ShowVideoReward(
      [self] {
        if (auto* p = self.Get()) {
          p->busy_ = false;
          p->Take(2);
        }
      },
      [self] {
        // Closed without its reward: the day can still be taken today.
        auto* p = self.Get();
        // After the reward callback busy_ is already false, so a close that follows it does not
        // bring the buttons back for a second claim.
        if (!p || !p->busy_) return;
        p->busy_ = false;
        if (auto* o = p->claimNo.Get()) o->SetActive(true);
        if (auto* o = p->claimAds.Get()) o->SetActive(true);
      },
      "dailyreward");
}

void DailyRewardPanel::Take(int times) {
  // Tells the chest step that today's day is done and the panel may close after the chest.
  dayTaken_ = true;
  // Must run before Refresh and the chest test below, because it moves the day count and records a
  // chest won on the way.
  const auto rewards = DailyRewardCalendar::TakeDay(times);
  Pack pack;
  pack.PackID = "DailyReward";
  // TakeDay has already granted the goods; this turns them into texts for the popup, with the same
  // multiplier.
  pack.Items = EventRewardRows::AsKeyValues(rewards, times);
  if (!pack.Items.empty()) RewardPanelController::Spawn(pack);
  Refresh();
  engine::Ref<DailyRewardPanel> self(this);
  // A pending chest keeps the panel open and appears after two seconds; otherwise the panel closes
  // itself after 1.5.
  if (D::PendingChest() >= 0) {
    Later(2.f, self, [](DailyRewardPanel& p) { p.ShowChest(); });
  } else {
    Later(1.5f, self, [](DailyRewardPanel& p) { p.SelfClose(); });
  }
}

void DailyRewardPanel::ShowChest() {
  const int chest = D::PendingChest();
  // The delayed call may come after the chest has been taken, and then there is nothing to show.
  if (chest < 0) return;
  // Shown at single amounts, because the choice to double comes only with the layer's buttons.
  rewardLayer.Show(EventRewardRows::AsKeyValues(
      ItemEventDailyRewardDataController::GetItemEventDailyRewardReward(chest), 1));
}

void DailyRewardPanel::OnCloseRewardLayerCombo(int type) {
  // Once a chest is taken none is pending, so a further tap while the layer hides grants nothing.
  if (busy_ || D::PendingChest() < 0) return;
  engine::Ref<DailyRewardPanel> self(this);
  // Takes the panel as an argument instead of capturing it, so the video callback can keep a copy
  // and run it on whatever the Ref still finds.
  auto finish = [](DailyRewardPanel& p, int times) {
    DailyRewardCalendar::TakeChest(times);
    p.rewardLayer.Hide();
    p.Refresh();
    // A chest that came back from an earlier day leaves today's day to take.
    if (p.dayTaken_)
      Later(0.25f + 0.3f, engine::Ref<DailyRewardPanel>(&p), [](DailyRewardPanel& q) { q.SelfClose(); });
  };
  if (type == 1) {
    finish(*this, 1);
    return;
  }
  auto* ads = AdsController::Instance();
  if (!ads || !ads->IsRewardVideoAdsReady()) {
    // The chest buttons were not hidden, so only the notice is needed.
    ShowNoAds(false);
    return;
  }
  busy_ = true;
  ads->ShowVideoReward(
      [self, finish] {
        if (auto* p = self.Get()) {
          p->busy_ = false;
          finish(*p, 2);
        }
      },
      [self] {
        // Closed without a reward, the chest stays pending and the layer stays open, so either
        // button can be used again.
        if (auto* p = self.Get()) p->busy_ = false;
      },
      "DailyReward");
}

void DailyRewardPanel::ShowNoAds(bool withTakeButtons) {
  // The day's buttons were hidden before the video was asked for; without this the day could not
  // be taken in this panel.
  if (withTakeButtons) {
    if (auto* o = claimNo.Get()) o->SetActive(true);
    if (auto* o = claimAds.Get()) o->SetActive(true);
  }
  if (auto* o = noads.Get()) o->SetActive(true);
  Later(2.f, engine::Ref<DailyRewardPanel>(this), [](DailyRewardPanel& p) {
    if (auto* o = p.noads.Get()) o->SetActive(false);
  });
}

bool DailyRewardPanel::MarkFirstClose() {
  // The flag is stored with the progress, so the answer is true for the first close only, not once
  // per panel.
  if (D::HasClickCloseFirstTime() != 0) return false;
  D::SetHasClickCloseFirstTime();
  return true;
}

void DailyRewardPanel::SelfClose() {
  ClosePanel();
  if (auto* data = DataController::Existing()) data->showPopup = false;
}

void DailyRewardPanel::BTN_Click_OpenInfoLayer() {
  // The tutorial mark needs loaded game data; the layer opens with or without it.
  if (auto* data = DataController::Existing(); data && data->gameData)
    data->AddDoneTutorial("ShowEventDailyReward");
  EventPanelBase::OpenLayer(infoLayer.Get());
}

void DailyRewardPanel::BTN_Click_CloseInfoLayer() { EventPanelBase::CloseLayer(infoLayer.Get()); }

void DailyRewardPanel::OnDestroy() {
  EventPanelBase::OnDestroy();
  // Cleared only if it still points here: Spawn may have put a new panel in place while this one
  // was closing.
  if (Live().Get() == this) Live() = {};
}

}  // namespace mk
