/*
 * Builds the merge event's panel and runs its layers, the reward track, ticket spending and the
 * bubble popup. Spawn creates the panel once and later reactivates it, because ClosePanel only
 * deactivates it. A spent ticket becomes a seed item on the small board, which reports back
 * through two MergeEventBoardSeam callbacks that drive the track and the popup. Tickets and track
 * progress are read from DataWrapperMergeEvent, not kept in the panel. Delayed and completion
 * callbacks hold engine::Ref handles and test them, since the panel can be gone by then.
 */
#include "events/merge/MergeEventPanel.h"

#include <algorithm>

#include "board/BoardController.h"
#include "core/config/FirebaseServiceController.h"
#include "core/messaging/MessageManager.h"
#include "core/store/DataController.h"
#include "events/common/EventCountdownText.h"
#include "events/common/EventTime.h"
#include "events/merge/MergeEventHud.h"
#include "events/merge/MergeEventRules.h"
#include "events/merge/MergeEventServices.h"
#include "monetization/AdsController.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "ui/cell/DisplayItem.h"
#include "ui/hub/UIController.h"
#include "ui/popup/PopupView.h"
#include "ui/topbar/TopBarController.h"

namespace mk {

namespace {

namespace ui = engine::ui::factory;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using D = DataWrapperMergeEvent;
using Panel = EventMergePanelController;

constexpr int kTrackSteps = 8;  // one picture per level of the recipe chain
const Color kDim{0.35f, 0.35f, 0.4f, 0.55f};

// Handle to the scene's one panel, a Ref so that Get can be tested for null; OnDestroy empties it.
engine::Ref<Panel>& Live() {
  static engine::Ref<Panel> panel;
  return panel;
}

// Switches the hub's own grid, which is hidden while the main layer is up. Without a hub or a grid
// it does nothing.
void SetGrid(bool on) {
  if (auto* hub = UIController::Current(); hub && hub->GridObject) {
    if (auto* grid = hub->GridObject.Get()) grid->SetActive(on);
  }
}

GameObject* Layer(GameObject* parent, const char* name, float alpha) {
  auto* fill = ui::MakeFill(parent, name, Color{0.08f, 0.05f, 0.03f, alpha});
  return fill->gameObject();
}

void Bind(engine::ui::Button* button, Panel* panel, void (Panel::*action)()) {
  popup::Bind<Panel>(button, panel, [action](Panel& p) { (p.*action)(); });
}

engine::ui::Image* Icon(GameObject* parent, const std::string& name, const std::string& id, Vec2 at,
                        float size) {
  auto* icon =
      ui::MakeImage(parent, name, DisplayItem::kIconAtlas, "icon_" + id, {0.5f, 0.5f}, at, {size, size});
  icon->preserveAspect = true;
  // Some of these pictures lie on buttons; leaving them out of raycasts lets the tap reach the
  // button below.
  icon->raycastTarget = false;
  return icon;
}

}  // namespace

Panel* Panel::Current() { return Live().Get(); }

// Serves the first opening and each reopening: Build runs just when Current returns null, the rest
// both times. The object is activated before Show, which starts the opening tween. ClosePanel
// clears the flags set here.
Panel* Panel::Spawn() {
  SetGrid(false);
  Panel* panel = Current();
  if (!panel) {
    PopupView view =
        PopupView::Build(kObjectName, popup::Tr("txt_merge_event", "Recipe Fair"), {1040.f, 1760.f}, true);
    panel = view.root->AddComponent<Panel>();
    Live() = engine::Ref<Panel>(panel);
    popup::Bind<Panel>(view.close, panel, [](Panel& p) { p.OnClickClose(); });
    panel->Build();
  }
  panel->gameObject()->SetActive(true);
  panel->isPanelOn = true;
  panel->Show();
  panel->OnShow(PanelType::none);
  if (auto* data = DataController::Existing()) data->showPopup = true;
  return panel;
}

// Creates the whole layout once. The main layer's controls hang under m, so hiding mainLayer hides
// them together; the start, information and shop layers and the video notice are its siblings
// under p and can be shown without it.
void Panel::Build() {
  GameObject* p = gameObject()->FindChild("Panel");
  auto* mainRt = engine::ui::RectTransform::Create("MainLayer", p);
  mainRt->Stretch();
  GameObject* m = mainRt->gameObject();
  mainLayer = m;

  txtCountdown = popup::Label(m, "TxtCountdown", "", 40.f, {0.f, 700.f}, {700.f, 60.f});
  auto* info = popup::Button(m, "BtnInfo", "?", "btn_blue", {-430.f, 700.f}, {90.f, 90.f});
  Bind(info, this, &Panel::OnClick_OpenInfoLayer);

  // The reward track: one picture per level of the chain, lit once reached.
  auto* viewport = engine::ui::RectTransform::Create("Track", m);
  viewport->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  viewport->SetSizeDelta({940.f, 200.f});
  viewport->SetAnchoredPosition({0.f, 470.f});
  viewport->gameObject()->AddComponent<engine::ui::RectMask2D>();
  viewport->gameObject()->AddComponent<engine::ui::Image>()->color = Color{1.f, 1.f, 1.f, 0.35f};
  auto* content = engine::ui::RectTransform::Create("Content", viewport->gameObject());
  content->SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
  // With the pivot on the left edge, x 0 is the unscrolled position, and the zero or negative
  // values of ContentX move the track to the left.
  content->SetPivot({0.f, 0.5f});
  content->SetSizeDelta({MergeEventTrack::kStepWidth * kTrackSteps + 160.f, 200.f});
  content->SetAnchoredPosition({0.f, 0.f});
  rtfContent = content->gameObject();
  // Eight pictures have seven gaps, hence kTrackSteps - 1: the background is about 1096.5 wide,
  // which is also the fill's width at reward 7.
  auto* back =
      ui::MakeImage(content->gameObject(), "Bar", engine::art::kInterfaceAtlas, "bar_bg", {0.f, 0.5f},
                    {80.f, -62.f}, {MergeEventTrack::kStepWidth * (kTrackSteps - 1), 26.f});
  back->type = engine::ui::Image::Type::Sliced;
  back->raycastTarget = false;
  imgProgress = ui::MakeImage(content->gameObject(), "ImgProgress", engine::art::kInterfaceAtlas, "bar_fill",
                              {0.f, 0.5f}, {80.f, -62.f}, {0.f, 26.f});
  imgProgress.Get()->type = engine::ui::Image::Type::Sliced;
  imgProgress.Get()->raycastTarget = false;
  for (int i = 0; i < kTrackSteps; ++i) {
    // Index i stands for level i + 1. Index 0 is 500_1_1, the seed itself, and starts lit; index 3
    // is 500_1_4, placed at x 80 + 3 * 156.636, about 550.
    const std::string id = "500_1_" + std::to_string(i + 1);
    auto* icon = ui::MakeImage(content->gameObject(), "Reward_" + std::to_string(i), DisplayItem::kIconAtlas,
                               "icon_" + id, {0.f, 0.5f}, {80.f + MergeEventTrack::kStepWidth * i, 20.f},
                               {120.f, 120.f});
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    icon->color = i == 0 ? Color::White() : kDim;
    listImageRewards.emplace_back(icon);
  }

  // The small board, then the ticket counter and its spawn button under it.
  auto* board = BoardController::Build(m, BoardParams::Mini());
  miniGamePlayController = board;
  auto* spawn = popup::Button(m, "BtnSpawnSeed", "", "btn_green", {-120.f, -660.f}, {300.f, 150.f});
  goSpawnSeed = spawn->gameObject();
  Bind(spawn, this, &Panel::OnClick_SpawnItem);
  Icon(spawn->gameObject(), "Seed", kSeed, {-70.f, 0.f}, 110.f);
  // The count and the shop text share the spawn button; SetupCountItem shows one of the two,
  // depending on whether tickets are left.
  txtCountTicket = popup::Label(spawn->gameObject(), "TxtCountTicket", "0", 48.f, {60.f, 0.f}, {140.f, 80.f},
                                Color::White());
  txtCountTicket.Get()->bold = true;
  txtGoToShop = popup::Label(spawn->gameObject(), "TxtGoToShop", popup::Tr("txt_go_to_shop", "Get tickets"),
                             34.f, {50.f, 0.f}, {180.f, 80.f}, Color::White());
  auto* shop = popup::Button(m, "BtnGoToShop", popup::Tr("txt_merge_event_shop", "Ticket shop"), "btn_yellow",
                             {250.f, -660.f}, {380.f, 130.f});
  Bind(shop, this, &Panel::OnOpenShop);
  Icon(m, "TicketIcon", "MiniTicket", {-360.f, -660.f}, 100.f);
  auto* full = popup::Label(m, "goBoardFull", popup::Tr("txt_board_full", "Board full"), 44.f, {0.f, -540.f},
                            {600.f, 70.f}, Color::FromRgb(0xB03A2E));
  full->bold = true;
  goBoardFull = full->gameObject();
  goBoardFull.Get()->SetActive(false);

  // The bubble popup: free a bubbled item for gems or a video.
  auto* bubble = ui::MakeImage(m, "InfoBubble", engine::art::kInterfaceAtlas, "panel", {0.5f, 0.5f},
                               {0.f, -420.f}, {560.f, 150.f});
  bubble->type = engine::ui::Image::Type::Sliced;
  goInfoBubble = bubble->gameObject();
  auto* gem =
      popup::Button(bubble->gameObject(), "BtnUnlockGem", "", "btn_green", {-130.f, 0.f}, {250.f, 110.f});
  Icon(gem->gameObject(), "Gem", "Gem", {-60.f, 0.f}, 70.f);
  txtUnlockCost =
      popup::Label(gem->gameObject(), "TxtUnlockCost", "1", 44.f, {40.f, 0.f}, {120.f, 70.f}, Color::White());
  Bind(gem, this, &Panel::OnBtnUnlockWithGem);
  auto* ad = popup::Button(bubble->gameObject(), "BtnUnlockAds", popup::Tr("txt_unlock", "Free it"),
                           "btn_blue", {130.f, 0.f}, {250.f, 110.f});
  btnUnlockAds = ad->gameObject();
  Bind(ad, this, &Panel::OnBtnUnlockWithAds);
  goInfoBubble.Get()->SetActive(false);

  auto* notice = popup::Label(p, "goAdsNotReady", popup::Tr("txt_ads_not_ready", "No video right now"), 44.f,
                              {0.f, 0.f}, {700.f, 100.f}, Color::White());
  notice->gameObject()->AddComponent<engine::ui::Image>()->color = Color{0.1f, 0.1f, 0.1f, 0.8f};
  goAdsNotReady = notice->gameObject();
  goAdsNotReady.Get()->SetActive(false);

  auto* cheatRt = engine::ui::RectTransform::Create("Cheat", m);
  cheat = cheatRt->gameObject();
  auto* resetDay =
      popup::Button(cheatRt->gameObject(), "BtnResetDay", "Day", "btn_gray", {430.f, 600.f}, {120.f, 70.f});
  resetDay->onClick.AddListener([] { EventMergeDataController::ResetDataDay(); });
  auto* config = FirebaseServiceController::Existing();
  cheat.Get()->SetActive(config && config->IsTestDevice());

  // The week's start layer and the information layer, over the main layer.
  GameObject* start = Layer(p, "StartLayer", 0.f);
  popup::Label(start, "TxtStart",
               popup::Tr("txt_merge_event_start", "A new week has begun! Here are 5 tickets."), 54.f,
               {0.f, 120.f}, {900.f, 260.f}, Color::White());
  txtCountdownInStart =
      popup::Label(start, "TxtCountdownInStart", "", 40.f, {0.f, -40.f}, {600.f, 60.f}, Color::White());
  Bind(popup::Button(start, "BtnPlay", popup::Tr("txt_play", "Play"), "btn_green", {0.f, -220.f},
                     {360.f, 130.f}),
       this, &Panel::OnClick_CloseStartLayer);
  start->SetActive(false);
  startLayer = start;
  GameObject* infoLayerObj = Layer(p, "InfoLayer", 0.f);
  popup::Label(infoLayerObj, "TxtInfo",
               popup::Tr("txt_merge_event_info",
                         "Spend a ticket to place a Recipe Note. Merge notes into better "
                         "recipes: each new recipe lights up the track and pays a reward."),
               44.f, {0.f, 120.f}, {900.f, 420.f}, Color::White());
  Bind(popup::Button(infoLayerObj, "BtnOk", "OK", "btn_green", {0.f, -220.f}, {300.f, 130.f}), this,
       &Panel::OnClick_CloseInfoLayer);
  infoLayerObj->SetActive(false);
  infoLayer = infoLayerObj;

  // The ticket shop.
  GameObject* shopObj = Layer(p, "ShopLayer", 0.f);
  auto* box =
      ui::MakeImage(shopObj, "Box", engine::art::kInterfaceAtlas, "panel", {0.5f, 0.5f}, {}, {860.f, 760.f});
  box->type = engine::ui::Image::Type::Sliced;
  GameObject* b = box->gameObject();
  popup::Label(b, "TxtTitle", popup::Tr("txt_merge_event_shop", "Ticket shop"), 54.f, {0.f, 300.f},
               {700.f, 80.f})
      ->bold = true;
  Icon(b, "Tickets10", "MiniTicket", {-200.f, 150.f}, 150.f);
  popup::Label(b, "TxtTen", "x10", 44.f, {-200.f, 40.f}, {200.f, 60.f});
  auto* buyGem = popup::Button(b, "BtnGem", "", "btn_green", {-200.f, -70.f}, {300.f, 120.f});
  Icon(buyGem->gameObject(), "Gem", "Gem", {-70.f, 0.f}, 70.f);
  txtGem =
      popup::Label(buyGem->gameObject(), "TxtGem", "10", 46.f, {40.f, 0.f}, {140.f, 70.f}, Color::White());
  btnGem = buyGem;
  Bind(buyGem, this, &Panel::OnClickBuyTicketByGem);
  Icon(b, "Tickets3", "MiniTicket", {200.f, 150.f}, 110.f);
  popup::Label(b, "TxtThree", "x3", 44.f, {200.f, 40.f}, {200.f, 60.f});
  auto* buyAd =
      popup::Button(b, "BtnAds", popup::Tr("txt_watch", "Watch"), "btn_blue", {200.f, -70.f}, {300.f, 120.f});
  btnAds = buyAd;
  Bind(buyAd, this, &Panel::OnClickBuyTicketByAds);
  // The countdown, the limit text and the Watch button all sit at {200, -70}, so they would
  // overlap if shown together.
  auto* cd = popup::Label(b, "AdsCountdown", "", 44.f, {200.f, -70.f}, {300.f, 120.f});
  txtCountdownAds = cd;
  goAdsCountdown = cd->gameObject();
  auto* max = popup::Label(b, "AdsMax", popup::Tr("txt_max_ads", "No more videos today"), 32.f,
                           {200.f, -70.f}, {320.f, 120.f});
  goAdsMax = max->gameObject();
  txtCountAvailableAds = popup::Label(b, "TxtCountAvailableAds", "", 34.f, {200.f, -170.f}, {400.f, 60.f});
  Bind(popup::Button(b, "BtnCloseShop", popup::Tr("txt_close", "Close"), "btn_gray", {0.f, -290.f},
                     {300.f, 100.f}),
       this, &Panel::OnCloseShop);
  shopObj->SetActive(false);
  shopLayer = shopObj;

  auto* countdownText = gameObject()->AddComponent<EventCountdownText>();
  countdownText->text = txtCountdown;
  // A function rather than a fixed time, so a changed reset day is picked up without rebuilding
  // the panel.
  countdownText->target = [] { return EventTime::MidnightOf(D::DayToReset()); };
  engine::Ref<Panel> self(this);
  // The start layer copies the finished text of the main countdown, so both show the same time.
  countdownText->onTick = [self] {
    auto* live = self.Get();
    if (!live) return;
    if (auto* t = live->txtCountdownInStart.Get(); t && live->txtCountdown.Get())
      t->text = live->txtCountdown.Get()->text;
  };
  countdown = countdownText;

  MergeEventBoardSeam::Current().onTrackRaised = [self] {
    if (auto* live = self.Get()) live->UpdateProgress(D::CurrentReward(), D::NewReward());
  };
  // A null record becomes an empty id, which makes OnSelectItem hide the bubble popup.
  MergeEventBoardSeam::Current().onSelect = [self](const IngameItemData* record) {
    if (auto* live = self.Get()) live->OnSelectItem(record ? record->InstanceID : "");
  };
  SetupCountItem();
}

void Panel::OnDestroy() {
  EventPanelBase::OnDestroy();
  // The callbacks are cleared only if Live still names this panel; otherwise a late destruction
  // would remove those a newer panel has set.
  if (Live().Get() == this) {
    MergeEventBoardSeam::Current().onTrackRaised = {};
    MergeEventBoardSeam::Current().onSelect = {};
    Live() = {};
  }
}

// Scales the main layer from 0 to 1 in 0.4 seconds. The track moves once that tween has completed,
// so a newly reached step is animated at full size. The ticket count is refreshed before the early
// return, so it is right even while the main layer is hidden.
void Panel::Show() {
  SetupCountItem();
  auto* m = mainLayer.Get();
  if (!m || !m->activeSelf()) return;
  auto& t = m->transform();
  t.SetLocalScale({0.f, 0.f});
  engine::Ref<Panel> self(this);
  engine::Tween::Scale(t, 1.f, 0.4f).SetEase(engine::Ease::OutBack).SetUpdate(true).OnComplete([self] {
    if (auto* live = self.Get()) live->UpdateProgress(D::CurrentReward(), D::NewReward());
  });
  if (auto* board = miniGamePlayController.Get()) board->MarkDirty();
}

// Releases what Spawn set up and deactivates the object, so the next Spawn can reuse it. The
// bubble popup and the shop are hidden separately because their own active flags would otherwise
// survive to the next opening.
void Panel::ClosePanel() {
  SetGrid(true);
  if (auto* hub = UIController::Current(); hub && !hub->isMergeScreen) {
    if (auto* ads = AdsController::Existing()) ads->ShowBannerAds();
  }
  isPanelOn = false;
  if (auto* bubble = goInfoBubble.Get()) bubble->SetActive(false);
  if (auto* shop = shopLayer.Get()) shop->SetActive(false);
  OnHide();
  if (auto* data = DataController::Existing()) {
    data->showPopup = false;
    if (data->gameData) data->SaveData(false);
  }
  gameObject()->SetActive(false);
  RefreshMergeEventHud();
}

// Call this after a ticket change made here, or the label keeps its old number. At 0 tickets the
// number gives way to the shop text.
void Panel::SetupCountItem() {
  const int tickets = D::Ticket();
  if (auto* t = txtCountTicket.Get()) {
    t->text = std::to_string(tickets);
    t->gameObject()->SetActive(tickets > 0);
  }
  if (auto* t = txtGoToShop.Get()) t->gameObject()->SetActive(tickets <= 0);
}

// Places one seed item for one ticket. The checks come before any change: without tickets the shop
// opens, without a cell the notice appears, and the ticket is taken only once a cell has been
// found. Afterwards the spawn is announced on the bus, and the board, the count and the HUD badge
// are brought up to date.
void Panel::OnClick_SpawnItem() {
  auto* board = miniGamePlayController.Get();
  if (!board) return;
  if (D::Ticket() <= 0) {
    SetupCountItem();
    OnOpenShop();
    return;
  }
  const auto cell = board->model().GetCellAround({2, 2});
  if (!cell) {
    auto* full = goBoardFull.Get();
    // A notice that is already visible is left alone, so repeated taps do not stack timers.
    if (full && !full->activeSelf()) {
      full->SetActive(true);
      engine::Ref<GameObject> ref(full);
      engine::Tween::DelayedCall(1.2f, [ref] {
        if (auto* o = ref.Get()) o->SetActive(false);
      });
    }
    return;
  }
  D::SetTicket(D::Ticket() - 1);
  board->model().SpawnItemController(kSeed, *cell, {2, 2}, ITEM_STATUS::NONE);
  if (auto* bus = MessageManager::Instance())
    bus->SendMessage(Message(WexelMessageType::OnItemSpawned,
                             {MessageValue(std::string(kSeed)), MessageValue(ITEM_STATUS::NONE)}));
  board->MarkDirty();
  SetupCountItem();
  RefreshMergeEventHud();
}

void Panel::OnClick_OpenStartLayer() {
  SetGrid(true);
  if (auto* m = mainLayer.Get()) m->SetActive(false);
  OpenLayer(startLayer.Get());
}

// Both ways out lead to OnClick_CloseInfoLayer, which brings the main layer back: the first time
// through the information layer's OK button, later directly. The flag is set before that layer
// opens, so the next start layer skips it.
void Panel::OnClick_CloseStartLayer() {
  CloseLayer(startLayer.Get());
  // The first week explains the event; later weeks go straight to the board.
  if (D::FirstTimeOpenStart() == 0) {
    D::SetFirstTimeOpenStart(1);
    OnClick_OpenInfoLayer();
    return;
  }
  OnClick_CloseInfoLayer();
}

void Panel::OnClick_OpenInfoLayer() { OpenLayer(infoLayer.Get()); }

// Serves the OK button and the start layer, so the information layer may or may not be open. Show
// runs only if the main layer was hidden; information opened from the main layer's "?" button
// closes without a second opening tween.
void Panel::OnClick_CloseInfoLayer() {
  if (auto* layer = infoLayer.Get(); layer && layer->activeSelf()) CloseLayer(layer);
  if (auto* m = mainLayer.Get(); m && !m->activeSelf()) {
    SetGrid(false);
    m->SetActive(true);
    Show();
  }
}

// Equal values are drawn at once, as when the panel reopens without progress; a rise is animated
// for half a second from the old step. A rise from 2 to 4 grows the bar from 313.272 to 626.544,
// then lights steps 1 to 4 and scrolls the content to -313.272.
void Panel::UpdateProgress(int currentRw, int newRw) {
  if (currentRw > newRw) return;
  const float w = MergeEventTrack::kStepWidth;
  auto* bar = imgProgress.Get();
  auto* content = rtfContent.Get() ? rtfContent.Get()->GetComponent<engine::ui::RectTransform>() : nullptr;
  const auto setBar = [bar](float width) {
    if (!bar) return;
    auto* rt = bar->gameObject()->GetComponent<engine::ui::RectTransform>();
    rt->SetSizeDelta({width, rt->sizeDelta().y});
  };
  const auto light = [this](int i) {
    // Index 0 is left out because Build already lit it; the upper bound ignores rewards beyond the
    // last picture.
    if (i > 0 && i < static_cast<int>(listImageRewards.size())) {
      if (auto* img = listImageRewards[static_cast<std::size_t>(i)].Get()) img->color = Color::White();
    }
  };
  if (currentRw == newRw) {
    for (int i = 1; i <= newRw; ++i) light(i);
    setBar(static_cast<float>(currentRw) * w);
    if (content) content->SetAnchoredPosition({MergeEventTrack::ContentX(currentRw), 0.f});
    return;
  }
  setBar(static_cast<float>(currentRw) * w);
  if (content && currentRw > 1) content->SetAnchoredPosition({MergeEventTrack::ContentX(currentRw), 0.f});
  engine::Ref<Panel> self(this);
  engine::Tween::Value<float>(static_cast<float>(currentRw) * w, static_cast<float>(newRw) * w, 0.5f, setBar)
      .SetTarget(gameObject())
      .SetUpdate(true)
      .OnComplete([self, newRw] {
        auto* live = self.Get();
        if (!live) return;
        // Starts at 1, not at the old step, so earlier pictures that are still dim in a newly
        // built panel light up too.
        for (int i = 1; i <= newRw; ++i) {
          if (i < static_cast<int>(live->listImageRewards.size())) {
            if (auto* img = live->listImageRewards[static_cast<std::size_t>(i)].Get())
              img->color = Color::White();
          }
        }
        if (auto* c = live->rtfContent.Get(); c && newRw > 1)
          c->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition(
              {MergeEventTrack::ContentX(newRw), 0.f});
      });
  // Stored at once, not on completion: if the panel closes during the tween, the next Show finds
  // equal values and draws the end state instead of playing the rise again.
  D::SetCurrentReward(D::NewReward());
}

// Opens the popup for an item in DOUBLE_BUBBLE status and hides it for an empty id, an item no
// longer found or another status. It also sets bubbleInstance and UnlockCost, which the unlock
// buttons use later.
void Panel::OnSelectItem(const std::string& instanceId) {
  auto* popupObj = goInfoBubble.Get();
  auto* board = miniGamePlayController.Get();
  if (!popupObj || !board) return;
  const IngameItemData* record = instanceId.empty() ? nullptr : board->model().Find(instanceId);
  if (!record || record->ITEM_STATUS != ITEM_STATUS::DOUBLE_BUBBLE) {
    popupObj->SetActive(false);
    return;
  }
  const ItemDataBase* kind = board->model().Kind(*record);
  bubbleInstance = instanceId;
  // Kept in the member so the gem button charges the amount shown. An item without a kind counts
  // as cost 0, which gives the minimum of 1 gem, and gets no video button.
  UnlockCost = MergeEventBubble::UnlockCost(kind ? kind->Cost : 0);
  if (auto* t = txtUnlockCost.Get()) t->text = std::to_string(UnlockCost);
  if (auto* ad = btnUnlockAds.Get()) ad->SetActive(kind && MergeEventBubble::OffersAd(kind->ItemLevel));
  // Under the bubble's cell, kept on the panel.
  if (GameObject* cell = board->CellObject(record->Point)) {
    const Vec2 at = cell->transform().position();
    popupObj->transform().SetPosition({at.x, at.y});
    auto* rt = popupObj->GetComponent<engine::ui::RectTransform>();
    Vec2 local = rt->anchoredPosition();
    // Limits the popup's centre to 240 on either side: a cell at x 350 puts the 560-wide popup at
    // 240, its right edge at 520, half the panel's 1040.
    local.x = std::clamp(local.x, -240.f, 240.f);
    local.y -= 120.f;
    rt->SetAnchoredPosition(local);
  }
  popupObj->SetActive(true);
}

// Item and balance are both checked before anything changes. When gems are short, the gem shop
// opens and the popup stays up for another try; after payment the change is announced, the bubble
// freed and the result saved.
void Panel::OnBtnUnlockWithGem() {
  auto* board = miniGamePlayController.Get();
  auto* data = DataController::Existing();
  if (!board || !data || !data->gameData) return;
  // The item may have expired or moved on since the popup opened: check it before taking gems.
  const IngameItemData* record = board->model().Find(bubbleInstance);
  if (!record || record->ITEM_STATUS != ITEM_STATUS::DOUBLE_BUBBLE) {
    if (auto* o = goInfoBubble.Get()) o->SetActive(false);
    return;
  }
  if (data->Gem() < UnlockCost) {
    if (auto* top = TopBarController::Current()) top->OnClickOpenShop("GemShop", false);
    return;
  }
  data->SetGem(data->Gem() - UnlockCost);
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::OnDataChange));
  board->model().FreeBubble(bubbleInstance);
  board->MarkDirty();
  data->SaveData(false);
  if (auto* o = goInfoBubble.Get()) o->SetActive(false);
}

void Panel::OnBtnUnlockWithAds() {
  auto* ads = AdsController::Existing();
  if (!ads || !ads->IsRewardVideoAdsReady()) {
    if (isReadyAdsNotReady) SetActiveAdsNotReady();
    return;
  }
  engine::Ref<Panel> self(this);
  // Copied now, because bubbleInstance may name another item by the time the video has finished.
  const std::string id = bubbleInstance;
  ads->ShowVideoReward(
      [self, id] {
        auto* live = self.Get();
        auto* board = live ? live->miniGamePlayController.Get() : nullptr;
        // When FreeBubble returns false, for instance because the item is gone, there is nothing
        // to redraw or save.
        if (!board || !board->model().FreeBubble(id)) return;
        board->MarkDirty();
        if (auto* o = live->goInfoBubble.Get()) o->SetActive(false);
        if (auto* data = DataController::Existing(); data && data->gameData) data->SaveData(false);
      },
      [] {}, MergeEventBubble::kAdPlacement);
}

// Shows the notice for 1.25 seconds. isReadyAdsNotReady is false during that time, so further taps
// neither restart it nor add timers; the delayed call must set it back, or the notice would not
// appear again.
void Panel::SetActiveAdsNotReady() {
  auto* notice = goAdsNotReady.Get();
  if (!notice || !isReadyAdsNotReady) return;
  isReadyAdsNotReady = false;
  notice->SetActive(true);
  engine::Ref<Panel> self(this);
  engine::Ref<GameObject> ref(notice);
  engine::Tween::DelayedCall(1.25f, [self, ref] {
    if (auto* o = ref.Get()) o->SetActive(false);
    if (auto* live = self.Get()) live->isReadyAdsNotReady = true;
  });
}

}  // namespace mk
